/*
 * Gives tests a shown main window, data and settings folders under the test environment, and
 * client tables to fill. SetUp builds these and TearDown releases the shell's shared objects
 * before the base class finishes. Tests insert rows, fire menu commands with Trigger, then find
 * the resulting MDI child by object name through Open, on which List, Column and Pick rest. The
 * "frmform" opener logs to formsOpenings, so a test can check the mode in force at each opening.
 */
#pragma once
#include "forms/ClientWindows.h"
#include "forms/frmList.h"
#include "platform/client/ClientTables.h"
#include "platform/grid/FlexGrid.h"
#include "platform/menu/SmartMenu.h"
#include "shell/ClientFields.h"
#include "shell/Components.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"
#include "shell/WindowHelpers.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

// The main window with the client windows registered; the forms window is a
// stand-in that records the mode flags it saw.
class ClientWindowsTest : public DbTest {
protected:
    // Holds the shell's globals as they stood when the opener ran, so later changes to them don't
    // alter an entry.
    struct FormsOpening {
        bool edform, clientMode, directMode;
        QString currentClient;
    };
    FakeDialogs dialogs;
    FakeLauncher launcher;
    std::vector<FormsOpening> formsOpenings;
    shell::MDIMain* w = nullptr;

    void SetUp() override
    {
        DbTest::SetUp();
        shell::DataPath = env->path(QStringLiteral("data/Yav Data"));
        QDir().mkpath(shell::DataPath);
        shell::SettingsFolder = env->path(QStringLiteral("settings"));
        QDir().mkpath(shell::SettingsFolder);
        forms::RegisterClientWindows();
        // The lambda captures this fixture, so the opener must not outlive it; TearDown clears the
        // openers for that reason.
        shell::RegisterWindowOpener(QStringLiteral("frmform"), [this]() -> QWidget* {
            formsOpenings.push_back({shell::edform, shell::ClientMode, shell::DirectMode, shell::CurrentClientCode});
            auto* forms = new QWidget;
            forms->setObjectName(QStringLiteral("frmform"));
            shell::MainWindow().AddChildWindow(forms);
            return forms;
        });
        platform::client::CreateClientTables(shell::ObjConnection());
        w = &shell::MainWindow();
        w->resize(1000, 700);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override
    {
        shell::ReleaseMainWindow();
        shell::ClearWindowOpeners();
        shell::ReleaseObjEditor();
        DbTest::TearDown();
    }

    // A client as the client master writes it: encoded values, empty ones empty.
    void AddClient(const QString& code, const QString& first, const QVariant& mid, const QVariant& last,
                   const QString& status = {}, const QStringList& more = {})
    {
        QStringList cols{QStringLiteral("cCodeNo"), QStringLiteral("cName"), QStringLiteral("cmidname"),
                         QStringLiteral("clastname"), QStringLiteral("cStatus")};
        QVariantList vals{code, first, mid, last, status};
        // Extra columns come as name, value pairs; a trailing name without a value is dropped, so
        // three entries add one column.
        for (int i = 0; i + 1 < more.size(); i += 2) {
            cols << more[i];
            vals << more[i + 1];
        }
        QStringList exprs;
        for (int i = 0; i < cols.size(); ++i) {
            QString q = QStringLiteral("?");
            // Only non-empty values of encoded columns get the encoding expression; a null or
            // empty one is bound through a plain "?".
            const bool encode = shell::IsEncodedClientColumn(cols[i]) && !vals[i].isNull() && !vals[i].toString().isEmpty();
            exprs << (encode ? shell::EncodeFieldExpr(q, QStringLiteral("False")) : q);
        }
        shell::ObjConnection().execute(
            QStringLiteral("insert into listemp (%1) values (%2)").arg(cols.join(u','), exprs.join(u',')), vals);
    }
    void AddStatus(const QString& code, const QString& name)
    {
        shell::ObjConnection().execute(QStringLiteral("insert into listfill (cType, cCode, cName) values ('Status', ?, ?)"),
                                {code, name});
    }
    void Trigger(const QString& key)
    {
        // A failed ASSERT here leaves only this helper, and the calling test runs on.
        platform::menu::MenuTool* tool = w->SmartMenu()->FindTool(key);
        ASSERT_NE(tool, nullptr) << key.toStdString();
        tool->Action()->trigger();
    }
    // Stops at the first child with that name, and returns null if it isn't a T as well as when
    // none is open.
    template <typename T>
    T* Open(const QString& name) const
    {
        for (QMdiSubWindow* sub : w->MdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name) return qobject_cast<T*>(sub->widget());
        return nullptr;
    }
    bool IsOpen(const QString& name) const { return Open<QWidget>(name) != nullptr; }
    forms::frmList* List() const { return Open<forms::frmList>(QStringLiteral("frmList")); }
    // Skips row 0, so out[0] is grid row 1. A closed list window also gives an empty result.
    QStringList Column(int col) const
    {
        QStringList out;
        forms::frmList* list = List();
        for (int r = 1; list && r < list->vsfEmpList()->Rows(); ++r) out << list->vsfEmpList()->TextMatrix(r, col);
        return out;
    }
    void Pick(int row)
    {
        forms::frmList* list = List();
        ASSERT_NE(list, nullptr);
        // The row is set first because the handler is called directly, with no mouse click to
        // select one.
        list->vsfEmpList()->SetRow(row);
        list->vsfEmpList_DblClick();
        QCoreApplication::processEvents();
    }
    QString SaveFolder(const QString& code) const { return shell::DataPath + QStringLiteral("/SaveForm/") + code; }
};
