#pragma once
#include "controls/cmd.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// Records what the main window asks of the editor, the utility and the help texts.
struct RecordingComponents : shell::MainComponents {
    struct Call {
        QString op;
        QStringList args;
    };
    std::vector<Call> calls;
    // When set, OpenInEditor still records its call before it throws, so a test can see both the
    // attempt and the failure.
    bool editorFails = false;
    // The object registers itself for as long as it lives and leaves null behind, so two of them
    // must not overlap.
    RecordingComponents() { shell::MainComponents::Install(this); }
    ~RecordingComponents() override { shell::MainComponents::Install(nullptr); }
    void SetEditorHostInfo(const QString& title, const QIcon&, bool branded) override
    {
        // The icon is not recorded, and the flag is kept as a word so that it fits into the list
        // of texts.
        calls.push_back({"SetEditorHostInfo", {title, branded ? "branded" : "plain"}});
    }
    bool OpenInEditor(const QString& path) override
    {
        calls.push_back({"OpenInEditor", {path}});
        if (editorFails) throw platform::Error(QStringLiteral("The document cannot be read"));
        return true;
    }
    bool ShowEmptyEditor() override
    {
        calls.push_back({"ShowEmptyEditor", {}});
        return true;
    }
    // The user's answer to the editor's question: Cancel keeps its document.
    bool editorKeepsItsDocument = false;
    int editorQuestions = 0;
    bool OfferToSaveEditorChanges() override
    {
        // Questions are only counted and do not enter calls, so ops() does not show them. The
        // result true means that the command may go on; false stands for Cancel.
        ++editorQuestions;
        return !editorKeepsItsDocument;
    }
    void ShowAbout(const QString& title, const QString& version) override
    {
        calls.push_back({"ShowAbout", {title, version}});
    }
    void ReportBug() override { calls.push_back({"ReportBug", {}}); }
    void ShowShortcutKeys() override { calls.push_back({"ShowShortcutKeys", {}}); }
    void ShowWhatsNew() override { calls.push_back({"ShowWhatsNew", {}}); }
    void GenerateSystemReport(const QString& info, QWidget*) override
    {
        calls.push_back({"GenerateSystemReport", {info}});
    }
    QStringList ops() const
    {
        QStringList out;
        for (const Call& c : calls) out << c.op;
        return out;
    }
};

// What a window opener saw when it ran.
struct Opening {
    QString name;
    int openChildren;  // child windows still open when the window was made
    // Copies of the shell's mode flags at the moment of opening, since the globals may change
    // before the test looks.
    bool edform, clientMode, directMode;
    // Turns null once the window is destroyed, so the record can outlast it. For FrmDataRestore
    // that happens before the opener returns.
    QPointer<QWidget> window;
};

// Stand-ins for the later windows: the controls the commands' requests touch.
class StandInFormsWindow : public QWidget, public shell::FormsWindowModes {
public:
    void OfferModification() override
    {
        button("mnumodf")->setEnabled(true);
        button("cmdwd")->setEnabled(false);
        // The blank button takes over the place of the disabled one: its x goes from 140 to 40
        // while its y stays at 200.
        button("cmdblank")->move(button("cmdwd")->x(), button("cmdblank")->y());
    }
    void OfferBlankFormsOnly() override
    {
        button("cmdwd")->hide();
        // A hidden widget keeps its geometry, so x() still gives 40 here.
        button("cmdblank")->move(button("cmdwd")->x(), button("cmdblank")->y());
    }

private:
    // Finds a button by its object name. The buttons are created by MakeStandInWindow and not by
    // this class, so the requests above work only on a window made there.
    controls::cmd* button(const char* name) { return findChild<controls::cmd*>(QString::fromLatin1(name)); }
};

class StandInCircularsWindow : public QWidget, public shell::CircularsWindowKind {
public:
    // The combo box is not editable, so the text must equal one of the items added in
    // MakeStandInWindow; another text would leave the selection as it was.
    void ShowNotifications() override { findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("Notification")); }
};

// The name picks the class and is compared with its case; a name other than the two gets a plain
// widget. The window has no parent yet, so the caller has to hand it on or delete it.
inline QWidget* MakeStandInWindow(const QString& name)
{
    QWidget* w = name == u"frmform"        ? new StandInFormsWindow
                 : name == u"frmCirculars" ? new StandInCircularsWindow
                                           : new QWidget;
    w->setObjectName(name);
    w->setWindowTitle(name + QStringLiteral(" own caption"));
    w->resize(500, 300);
    if (name == u"frmform") {
        // The forms window's buttons are the system's own.
        auto button = [w](const char* objectName, const char* caption, const QRect& geometry) {
            auto* b = new controls::cmd(w);
            b->setObjectName(QString::fromLatin1(objectName));
            b->SetCaption(QString::fromLatin1(caption));
            b->setGeometry(geometry);
            return b;
        };
        // Starts disabled so that the effect of OfferModification can be seen.
        button("mnumodf", "&Modify", QRect(40, 160, 80, 24))->setEnabled(false);
        button("cmdwd", "&With Data", QRect(40, 200, 80, 24));
        button("cmdblank", "&Blank", QRect(140, 200, 80, 24));
    }
    if (name == u"frmCirculars") {
        auto* kind = new QComboBox(w);
        kind->setObjectName(QStringLiteral("Combo1"));
        kind->addItems({QStringLiteral("Circular"), QStringLiteral("Notification")});
    }
    return w;
}

class MainWindowBase {
public:
    // Stays null when SetUpWorld is given an existing environment. As the first member it is
    // destroyed after the fakes below.
    std::unique_ptr<TestEnv> world;
    FakeDialogs dialogs;
    std::unique_ptr<FakeLauncher> launcher = std::make_unique<FakeLauncher>();
    RecordingComponents components;
    std::vector<Opening> openings;
    // Borrowed from shell::MainWindow() and set by MakeWindow; not to be deleted here.
    shell::MDIMain* w = nullptr;

    // Has to run before MakeWindow, so that the window starts with its folders, titles and openers
    // in place.
    void SetUpWorld(TestEnv* existing)
    {
        if (!existing) world = std::make_unique<TestEnv>();
        TestEnv& e = existing ? *existing : *world;
        shell::DataPath = e.path(QStringLiteral("data/Yav Data"));
        QDir().mkpath(shell::DataPath);
        shell::SettingsFolder = e.path(QStringLiteral("windows/system32/qorsetting"));
        QDir().mkpath(shell::SettingsFolder);
        shell::ProductTitle = QStringLiteral("Yav Form");
        platform::SetAppTitle(shell::ProductTitle);
        // The two names are filled in only when empty, so values set earlier by a database fixture
        // stay in force.
        if (shell::ServerName.isEmpty()) shell::ServerName = QStringLiteral("localhost");
        if (shell::DatabaseName.isEmpty()) shell::DatabaseName = QStringLiteral("yavdata");
        for (const char* name : {"FrmClientApp", "frmform", "frmList", "frmCirculars", "FrmDataRestore"})
            shell::RegisterWindowOpener(QString::fromLatin1(name), [this, n = QString::fromLatin1(name)]() -> QWidget* {
                QWidget* win = MakeStandInWindow(n);
                // Recorded before AddChildWindow, so the new window does not count itself: with
                // only a blocker open, openChildren is 1.
                openings.push_back({n, int(w->MdiArea()->subWindowList().size()), shell::edform, shell::ClientMode, shell::DirectMode, win});
                if (n == u"FrmDataRestore") {
                    delete win;  // a modal window: shown and gone
                    return nullptr;
                }
                w->AddChildWindow(win);
                return win;
            });
    }
    void MakeWindow(QSize size = QSize(1000, 700))
    {
        w = &shell::MainWindow();
        w->resize(size);
        w->show();
        // The test waits until the window is really active, since a window that has just been
        // shown may not have the focus yet.
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDownWorld()
    {
        shell::ReleaseMainWindow();
        // The openers hold a pointer to this fixture, so they must be gone before it is destroyed.
        shell::ClearWindowOpeners();
        platform::SetAppTitle(QString());
    }
    // A child window that is open before a command runs.
    QPointer<QMdiSubWindow> OpenBlocker()
    {
        auto* child = new QWidget;
        child->setObjectName(QStringLiteral("blocker"));
        return w->AddChildWindow(child);
    }
    // A null pointer, as OpenBlocker's QPointer becomes once its window is destroyed, counts as
    // closed.
    bool IsOpen(QMdiSubWindow* sub) const { return sub && w->MdiArea()->subWindowList().contains(sub); }
    QAction* MenuAction(const QString& key) const;
    QAction* ToolbarAction(int index) const
    {
        // Buttons are found by object name, such as Toolbar1Button3 for index 3; an index without
        // a button gives null.
        return w->Toolbar1()->findChild<QAction*>(QStringLiteral("Toolbar1Button%1").arg(index));
    }
    void ClickToolbar(int index) const;
};

class MainWindowTest : public ::testing::Test, public MainWindowBase {
protected:
    void SetUp() override
    {
        SetUpWorld(nullptr);
        MakeWindow();
    }
    void TearDown() override { TearDownWorld(); }
};

class MainWindowDbTest : public DbTest, public MainWindowBase {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The world is built on the environment of DbTest, so that fixture has to be set up first
        // and no second TestEnv is made.
        SetUpWorld(env.get());
        MakeWindow();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the main window goes while the database fixture still stands.
        TearDownWorld();
        DbTest::TearDown();
    }
};
