/*
 * Sets up what a circulars window test needs: an empty FM_circ, data and settings folders in the
 * test's own environment, fake dialogs and launcher, and the main window on screen. A test adds
 * its rows or calls UseSampleSet first and then RunCommand, because the window fills its list from
 * FM_circ as it opens. The other helpers read that open window or count table rows for comparison.
 */
#include "CircularsFixture.h"

#include "platform/menu/SmartMenu.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

QString SampleDataPath()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString data = dir.path() + QStringLiteral("/Yav Data");
        QProcess gen;
        gen.start(QStringLiteral(YAV_BUILD_DIR) + "/bin/yavsample", {data});
        if (!gen.waitForFinished(120000) || gen.exitCode() != 0)
            ADD_FAILURE() << "yavsample failed: " << gen.readAllStandardError().toStdString();
        // Set even after a failed run, so the generator runs once per program and later callers
        // get the same folder.
        path = data;
    }
    return path;
}

void CircularsTest::SetUp()
{
    DbTest::SetUp();
    dialogs = std::make_unique<FakeDialogs>();
    launcher = std::make_unique<FakeLauncher>();
    shell::DataPath = env->path(QStringLiteral("data/Yav Data"));
    QDir().mkpath(shell::DataPath + QStringLiteral("/Reports/Circular"));
    QDir().mkpath(shell::DataPath + QStringLiteral("/Reports/Notification"));
    shell::SettingsFolder = env->path(QStringLiteral("windows/system32/qorsetting"));
    QDir().mkpath(shell::SettingsFolder);
    shell::ProductTitle = QStringLiteral("Yav Form");
    platform::SetAppTitle(shell::ProductTitle);
    shell::ObjConnection().execute(circulars::kCreateCircularTable);
    circulars::RegisterCircularsWindows();
    main = &shell::MainWindow();
    main->resize(1100, 760);
    main->show();
    // A fatal failure here makes gtest skip the test body, so no test measures a window that was
    // not exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
}

void CircularsTest::TearDown()
{
    // The windows go while the fakes and the database are still in place; the database goes last.
    shell::ReleaseMainWindow();
    shell::ReleaseObjUtility();
    shell::ReleaseObjEditor();
    shell::ClearWindowOpeners();
    platform::SetAppTitle(QString());
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    launcher.reset();
    dialogs.reset();
    DbTest::TearDown();
}

void CircularsTest::UseSampleSet()
{
    shell::DataPath = SampleDataPath();
    circulars::LoadCircularIndexes();
}

circulars::frmCirculars* CircularsTest::RunCommand(const QString& key)
{
    platform::menu::MenuTool* tool = main->SmartMenu()->FindTool(key);
    EXPECT_NE(tool, nullptr) << key.toStdString();
    // ASSERT macros cannot be used in a function that returns a value, so null tells the caller to
    // stop.
    if (!tool) return nullptr;
    tool->Action()->trigger();
    return Window();
}

circulars::frmCirculars* CircularsTest::Window() const
{
    for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
        if (auto* w = qobject_cast<circulars::frmCirculars*>(sub->widget())) return w;
    return nullptr;
}

QStringList CircularsTest::ListedPaths() const
{
    // Needs an open window. Sub-item 2 holds FrmPath.
    QStringList out;
    circulars::ListView* list = Window()->ListView1();
    for (int r = 0; r < list->Count(); ++r) out << list->SubItem(r, 2);
    return out;
}

QString CircularsTest::Label5Text() const { return Window()->Label5()->text(); }

int CircularsTest::Count(const QString& where)
{
    return Scalar(QStringLiteral("select count(*) from FM_circ where ") + where).toInt();
}
