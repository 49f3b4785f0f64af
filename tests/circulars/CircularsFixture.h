#pragma once
#include "circulars/CircularIndex.h"
#include "circulars/CircularsWindows.h"
#include "circulars/ListView.h"
#include "circulars/frmCirculars.h"
#include "shell/Components.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The sample data set, written once per test program.
QString SampleDataPath();

// The circulars window over a database of its own, opened through the main
// window's commands. With the sample set, FM_circ holds its full index.
class CircularsTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Points DataPath at the sample set and loads its index.
    void UseSampleSet();
    // Runs a command of the main window's menu ("mnucirc", "mnunotif").
    circulars::frmCirculars* RunCommand(const QString& key);
    circulars::frmCirculars* Window() const;
    // Rows of the list as "FrmPath" texts, in order.
    QStringList ListedPaths() const;
    QString Label5Text() const;
    // The number of rows of a query on the admin connection.
    int Count(const QString& where);

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<FakeLauncher> launcher;
    shell::MDIMain* main = nullptr;
};
