#pragma once
#include "shell/Globals.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>

// A start as the program makes it: the test's database on the server, but no
// shared connection yet (the start opens its own), and an empty data folder.
class StartOnTheTestServer : public DbTest {
protected:
    QString data;
    void SetUp() override
    {
        DbTest::SetUp();
        shell::ReleaseObjConnection();
        data = env->path("data");
        QDir().mkpath(data);
    }
};

// The shown top-level window of that name, or nullptr.
inline QWidget* ShownTopLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}
