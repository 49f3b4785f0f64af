/*
 * Drives the database restore window from scan to result page against a real server and real
 * archive files, and checks both the widgets and the databases it leaves behind. A typical test
 * makes tables, takes a restore point, opens the window, steps it to the list with hand-driven
 * timer ticks, then selects a row and clicks Recover. The archive's file name carries the date,
 * the date gives the row text, and the row text gives the name of the restored database. The
 * fixture keeps those names so that TearDown can drop the databases. Tests without the fixture
 * check the name and row text conversions alone.
 */
#include "RestoreSupport.h"

#include "controls/cmd.h"
#include "platform/os/Locations.h"
#include "platform/zip/ZipArchiver.h"
#include "restore/FrmDataRestore.h"
#include "restore/RestorePoints.h"
#include "restore/RestoreWindows.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/MainCommands.h"
#include "shell/MDIMain.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QPointer>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// Returns the row texts in display order, so that a test can compare the entire list, row count
// included, in one expectation.
QStringList lines(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

class RestoreWindowTest : public LocalDbTest {
protected:
    // Filled by recover() before it clicks, so a restore that fails halfway is still cleaned up.
    QStringList restoredDatabases;
    FakeDialogs dialogs;

    void TearDown() override
    {
        // IF EXISTS covers recoveries that made no database. The backticks are needed because the
        // names contain hyphens and can start with a digit, as in 26Dec2025-05-40-12.
        for (const QString& db : restoredDatabases) Admin(QString("DROP DATABASE IF EXISTS `%1`").arg(db));
        LocalDbTest::TearDown();
    }
    // A restore point of the data database under a date of its own, so that the
    // databases that tests running side by side restore never share a name.
    QString takeRestorePoint()
    {
        // The archive gets its new date through a rename: the date in the file name is what the
        // window lists, and so what names the restored database. Call this before placing other
        // archives, since made.last() is the last by name, not by time of creation.
        restore::CreateRestorePoint(true);
        const QStringList made = archives();
        EXPECT_FALSE(made.isEmpty());
        auto* rnd = QRandomGenerator::global();
        // bounded(n) gives 0 to n-1, so the years run from 2001 to 2028 and the days from 1 to 28,
        // which exist in every month, February included.
        const QDateTime when(QDate(2001 + rnd->bounded(28), 1 + rnd->bounded(12), 1 + rnd->bounded(28)),
                             QTime(rnd->bounded(24), rnd->bounded(60), rnd->bounded(60)));
        const QString name = archiveName(when);
        QFile::rename(windows() + "/" + made.last(), windows() + "/" + name);
        return name;
    }
    // The caller gets a bare pointer to a window that deletes itself when finished or cancelled.
    // The tests therefore hold it in a QPointer, which turns null at that moment.
    restore::FrmDataRestore* openWindow()
    {
        auto* w = new restore::FrmDataRestore();
        // Set before the scan: with the flag unset, ScanFile() takes the window as loaded for the
        // scan alone and schedules its deletion.
        w->RestoreWindowShown = true;
        w->ScanFile();
        w->show();
        return w;
    }
    void toTheList(restore::FrmDataRestore* w)
    {
        // The first click starts the search and the 101 direct calls finish it, since the page
        // changes on the 101st tick. Calling the handler spares the five seconds that 101 ticks of
        // 50 ms would take.
        QTest::mouseClick(w->cmd1(), Qt::LeftButton);
        for (int i = 0; i <= 100; ++i) w->Timer1_Timer();
    }
    // Selects a row and recovers it; returns the database name.
    QString recover(restore::FrmDataRestore* w, int row)
    {
        // Needs the list page, so toTheList() comes first. The name is worked out before the click
        // because recovering replaces the rows with result lines, and the point's text is then
        // gone. The restore has ended when mouseClick returns.
        w->List1()->setCurrentRow(row);
        const QString name = restore::FrmDataRestore::RestoredDatabaseName(w->List1()->item(row)->text());
        restoredDatabases << name;
        QTest::mouseClick(w->cmd1(), Qt::LeftButton);
        return name;
    }
    QString checksum(const QString& db, const QString& table)
    {
        // CHECKSUM TABLE answers with the table name and then the checksum, hence field 1. The
        // qualified name leaves the connection's current database unchanged.
        return shell::ObjConnection().execute(QString("CHECKSUM TABLE `%1`.`%2`").arg(db, table)).field(1).text();
    }
    bool databaseExists(const QString& db)
    {
        // One row comes back if the schema exists and none otherwise, so "not at the end" means
        // that it exists.
        return !shell::ObjConnection().execute("SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?", {db}).eof();
    }
};

}  // namespace

TEST(RestoreNames, DatabaseNameFromTheRowText)
{
    // Slashes, colons and the tab become hyphens, and spaces vanish. In the first case the date
    // gives 26-12-2025, the tab a hyphen, and "05:40:12 AM" gives 05-40-12AM. The rows cover
    // numeric and named months, both clocks and a two-digit year.
    const struct {
        const char* row;
        const char* name;
    } cases[] = {
        {"26/12/2025\t05:40:12 AM", "26-12-2025-05-40-12AM"},
        {"26 Dec 2025\t05:40:12", "26Dec2025-05-40-12"},
        {"2 Jan 2027\t06:59:10", "2Jan2027-06-59-10"},
        {"12/26/25\t11:05:09 PM", "12-26-25-11-05-09PM"},
    };
    for (const auto& c : cases) EXPECT_EQ(restore::FrmDataRestore::RestoredDatabaseName(c.row), c.name);
}

TEST(RestoreNames, RowTextInTheCLocale)
{
    // Called without a locale, RowText follows the system's, so the fixed texts below hold just
    // where that is C.
    if (QLocale::system().name() != "C") GTEST_SKIP() << "the row texts are checked in the C locale";
    // The hour has two digits, whatever the clock.
    EXPECT_EQ(restore::FrmDataRestore::RowText(QDateTime(QDate(2025, 12, 26), QTime(5, 40, 12))), "26 Dec 2025\t05:40:12");
    // The day stays unpadded while the hour is padded: 2 Jan, but 06:59:10.
    EXPECT_EQ(restore::FrmDataRestore::RowText(QDateTime(QDate(2027, 1, 2), QTime(6, 59, 10))), "2 Jan 2027\t06:59:10");
    EXPECT_EQ(restore::FrmDataRestore::RowText(QDateTime(QDate(2025, 1, 2), QTime(23, 0, 0))), "2 Jan 2025\t23:00:00");
    EXPECT_EQ(restore::FrmDataRestore::RowText(QDateTime(QDate(2025, 1, 2), QTime(0, 0, 1))), "2 Jan 2025\t00:00:01");
}

TEST(RestoreNames, RowTextOfATwelveHourClockPadsTheHourToo)
{
    // Passing the locale makes this test independent of the machine's settings. The checks look at
    // the text from the tab on, which leaves the form of the date open.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString morning = restore::FrmDataRestore::RowText(QDateTime(QDate(2025, 12, 26), QTime(5, 40, 12)), us);
    EXPECT_TRUE(morning.endsWith("\t05:40:12 AM")) << morning.toStdString();
    // 23:05:09 must come out as 11:05:09 PM, with the minute and second padded as well.
    const QString evening = restore::FrmDataRestore::RowText(QDateTime(QDate(2025, 12, 26), QTime(23, 5, 9)), us);
    EXPECT_TRUE(evening.endsWith("\t11:05:09 PM")) << evening.toStdString();
}

TEST_F(RestoreWindowTest, TheScanListsTheArchivesOldestFirstRowForPath)
{
    // The files are written in the order a, c, b, so a list in order of creation would fail the
    // checks below.
    const QDateTime a(QDate(2025, 1, 1), QTime(12, 0, 0));
    const QDateTime b(QDate(2025, 12, 26), QTime(5, 40, 12));
    const QDateTime c = QDateTime::currentDateTime().addDays(-1);
    env->write("windows/TMP" + a.toString("yyMMddHHmmss") + ".KBU", "x");  // letter case does not matter
    placeArchive(c);
    placeArchive(b);
    env->write("windows/notes.kbu", "x");  // carries no date: no restore point
    // The name holds a full date, but the extension is wrong, so it must not be listed.
    env->write("windows/tmp251226054012.txt", "x");

    QPointer<restore::FrmDataRestore> w = new restore::FrmDataRestore();
    w->RestoreWindowShown = true;
    // False means that no new restore point is due, here with an archive one day old. With no
    // archive at all the answer is true.
    EXPECT_FALSE(w->ScanFile());
    // The file name stores whole seconds, so the milliseconds of the current time are taken off
    // before the comparison.
    EXPECT_EQ(lines(w->List1()), (QStringList{restore::FrmDataRestore::RowText(a), restore::FrmDataRestore::RowText(b),
                                            restore::FrmDataRestore::RowText(c.addMSecs(-c.time().msec()))}));
    // Entry n is the path behind row n, and recovery depends on the two lists staying in step. The
    // first path keeps the upper case that the file has on disk.
    EXPECT_EQ(w->RecoverPointFiles,
              (QStringList{windows() + "/TMP" + a.toString("yyMMddHHmmss") + ".KBU", windows() + "/" + archiveName(b),
                           windows() + "/" + archiveName(c)}));
    // A second scan shows exactly what is there then.
    QFile::remove(windows() + "/" + archiveName(b));
    // The scan must rebuild both lists. Appending to the old three rows would give five here
    // instead of two.
    w->ScanFile();
    EXPECT_EQ(w->List1()->count(), 2);
    EXPECT_EQ(w->RecoverPointFiles.size(), 2);
    delete w.data();
}

TEST_F(RestoreWindowTest, LoadedForTheScanAloneItUnloadsItself)
{
    // RestoreWindowShown is left alone here, which is what makes the window unload itself after
    // the scan.
    QPointer<restore::FrmDataRestore> w = new restore::FrmDataRestore();
    EXPECT_TRUE(w->ScanFile());  // no archive at all: due
    EXPECT_FALSE(w->isVisible());
    // Deferred deletions wait for an event loop, and none runs in this test, so they are delivered
    // by hand. Until then the pointer is still valid, which lets isVisible() be asked above.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(RestoreWindowTest, NextRunsTheSearchAnimationThenShowsTheList)
{
    placeArchive(QDateTime::currentDateTime().addDays(-1));
    QPointer<restore::FrmDataRestore> w = openWindow();
    EXPECT_EQ(w->windowTitle(), "Database Restore");
    EXPECT_EQ(w->Label1()->text(), "Welcome to Database Recover");
    EXPECT_EQ(w->cmd1()->Caption(), "&Next");
    EXPECT_EQ(w->cmd2()->Caption(), "&Cancel");
    EXPECT_FALSE(w->List1()->isVisible());

    QTest::mouseClick(w->cmd1(), Qt::LeftButton);
    // The button is disabled during the search, so a second click cannot start it again.
    EXPECT_FALSE(w->cmd1()->Enabled());
    EXPECT_EQ(w->Label2()->text(), "Searching recover point[please wait] ..");
    EXPECT_TRUE(w->Timer1()->isActive());
    EXPECT_EQ(w->Timer1()->interval(), 50);
    EXPECT_TRUE(w->pgs()->isVisible());
    EXPECT_EQ(w->pgs()->maximum(), 100);
    w->Timer1()->stop();  // the ticks are driven by hand below

    // After 100 ticks the bar stands at 99 and the list is still hidden. The next tick turns the
    // page and sets the bar back to 0.
    for (int i = 0; i < 100; ++i) w->Timer1_Timer();
    EXPECT_EQ(w->pgs()->value(), 99);
    EXPECT_FALSE(w->List1()->isVisible());
    w->Timer1_Timer();  // the 101st tick
    EXPECT_TRUE(w->List1()->isVisible());
    EXPECT_FALSE(w->pgs()->isVisible());
    EXPECT_EQ(w->pgs()->value(), 0);
    EXPECT_EQ(w->cmd1()->Caption(), "&Recover");
    EXPECT_TRUE(w->cmd1()->Enabled());
    EXPECT_EQ(w->Label2()->text(), "Select a Recover Point");
    EXPECT_EQ(w->Label3()->text(), "The following list displays all of the dates that have recover points available.");
    EXPECT_EQ(w->List1()->count(), 1);

    // Recover with no row chosen.
    QTest::mouseClick(w->cmd1(), Qt::LeftButton);
    // An assertion that stops the test, because the lines below read boxes[0]. The refusal must
    // leave the page as it was, so that the user can choose a row and click again.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, "Please Select Recover point");
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbCritical);
    EXPECT_EQ(w->List1()->count(), 1);
    EXPECT_EQ(w->cmd1()->Caption(), "&Recover");

    QTest::mouseClick(w->cmd2(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(RestoreWindowTest, RecoverRestoresThePointIntoANewDatabase)
{
    makeTables();
    takeRestorePoint();
    // Later changes to the working database stay where they are.
    shell::ObjConnection().execute("INSERT INTO listemp VALUES ('C003','After the point')");
    // Taken after C003 was added, so an equal checksum later proves that the recovery left the
    // working table alone, the late row included.
    const QString before = checksum(database, "listemp");

    QPointer<restore::FrmDataRestore> w = openWindow();
    toTheList(w);
    const QString name = recover(w, 0);

    EXPECT_TRUE(databaseExists(name));
    // C003 is absent because it was inserted after the point was taken.
    EXPECT_EQ(Scalar(QString("SELECT GROUP_CONCAT(code ORDER BY code) FROM `%1`.listemp").arg(name)), "C001,C002");
    EXPECT_EQ(Scalar(QString("SELECT GROUP_CONCAT(Category ORDER BY id) FROM `%1`.fm_category").arg(name)),
              "INCOME TAX,COMPANIES");
    EXPECT_EQ(checksum(database, "listemp"), before);
    EXPECT_EQ(Scalar("SELECT DATABASE()"), database);  // the shared connection stays on it

    // The columns are 30, 10, 10 and 10 characters wide, so the header has 60 and the rule below
    // it 60 dashes. In the table rows RESTORE and STATUS are padded to 10 each, while the closing
    // OK is not padded.
    const QString header = QString("Table").leftJustified(30) + QString("Op").leftJustified(10) +
                           QString("Msg_type").leftJustified(10) + QString("Msg_text").leftJustified(10);
    EXPECT_EQ(lines(w->List1()),
              (QStringList{header, QString(header.size(), '-'),
                           QString("FM_CATEGORY").leftJustified(30) + "RESTORE   STATUS    OK",
                           QString("LISTEMP").leftJustified(30) + "RESTORE   STATUS    OK", "'2' Tables Recovered",
                           "process Completed!"}));
    // The last row is made current, which keeps the end of a long result in view.
    EXPECT_EQ(w->List1()->currentRow(), w->List1()->count() - 1);
    EXPECT_EQ(w->Label1()->text(), "Recoveration Complete");
    EXPECT_EQ(w->Label3()->text(), "Your Database has been successfully restored to : '" + name + "'");
    EXPECT_TRUE(w->Label3()->font().bold());
    EXPECT_EQ(w->Label2()->text(), "Result Summary :");
    EXPECT_EQ(w->cmd1()->Caption(), "&Finish");
    EXPECT_TRUE(w->cmd1()->Enabled());
    EXPECT_FALSE(w->cmd2()->Enabled());
    EXPECT_FALSE(QFileInfo::exists(windows() + "/" + name));  // the extraction folder is gone

    QTest::mouseClick(w->cmd1(), Qt::LeftButton);  // Finish
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    // The same point again: the database made the first time is made anew.
    shell::ObjConnection().execute(QString("INSERT INTO `%1`.listemp VALUES ('X','stray')").arg(name));
    // The archive is unchanged, so its date gives the same database name. The count of 2 below
    // shows that the database was replaced: the stray row would have made it 3.
    QPointer<restore::FrmDataRestore> again = openWindow();
    toTheList(again);
    EXPECT_EQ(recover(again, 0), name);
    EXPECT_EQ(Scalar(QString("SELECT COUNT(*) FROM `%1`.listemp").arg(name)), "2");
    delete again.data();
}

TEST_F(RestoreWindowTest, AnArchiveThatCannotBeExtractedTouchesNoDatabase)
{
    makeTables();
    // Taken before the second archive is written, because takeRestorePoint() renames the last
    // archive by name.
    const QString archive = takeRestorePoint();
    // An archive whose member would land outside the folder.
    const QString evil = windows() + "/tmp000101000000.kbu"  /* sorts first */;
    int err = 0;
    // Built with libzip directly, to get a member name that climbs out of the folder. The file
    // name reads as 1 January 2000, and takeRestorePoint() starts at 2001, so this archive is row
    // 0 and the genuine one row 1.
    zip_t* z = zip_open(QFile::encodeName(evil).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    static const char body[] = "CREATE TABLE `evil` (a int)";
    // The length leaves out the terminating zero. The last argument of zip_source_buffer tells
    // libzip not to free the data, which it reads during zip_close, so the buffer has to live
    // until then.
    zip_file_add(z, "../evil.frm", zip_source_buffer(z, body, sizeof body - 1, 0), 0);
    ASSERT_EQ(zip_close(z), 0);

    // The case that deletes an archive must come last, because each round expects two rows in the
    // list.
    struct Case {
        const char* name;
        int row;
        bool removeFirst;
    } cases[] = {{"a member outside the folder", 0, false}, {"deleted since the scan", 1, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QPointer<restore::FrmDataRestore> w = openWindow();
        ASSERT_EQ(w->List1()->count(), 2);
        toTheList(w);
        // Deleted after the scan, so the row is still on show and its path leads nowhere.
        if (k.removeFirst) QFile::remove(windows() + "/" + archive);
        const QString name = recover(w, k.row);
        // The error is the sole row: no header and no table lines, since nothing was restored.
        EXPECT_EQ(lines(w->List1()), QStringList{"Error in recover process!"});
        EXPECT_EQ(w->cmd1()->Caption(), "&Finish");
        EXPECT_TRUE(w->cmd1()->Enabled());
        EXPECT_FALSE(databaseExists(name));
        EXPECT_FALSE(QFileInfo::exists(windows() + "/" + name));
        // The points are extracted into a folder of the database's name inside the windows folder,
        // so "../evil.frm" would land here.
        EXPECT_FALSE(QFileInfo::exists(windows() + "/evil.frm"));
        delete w.data();
    }
}

TEST_F(RestoreWindowTest, ThePointIsNeverRestoredOverTheWorkingDatabase)
{
    makeTables();
    takeRestorePoint();
    QPointer<restore::FrmDataRestore> w = openWindow();
    toTheList(w);
    // A working database that happens to carry the point's name.
    shell::DatabaseName = restore::FrmDataRestore::RestoredDatabaseName(w->List1()->item(0)->text());
    recover(w, 0);
    EXPECT_EQ(lines(w->List1()), QStringList{"Error in recover process!"});
    // No database of this name was ever created, so its absence shows that the recovery stopped
    // before making one.
    EXPECT_FALSE(databaseExists(shell::DatabaseName));
    delete w.data();
}

TEST_F(RestoreWindowTest, TheGestureOpensTheWindowWithThePointsOfThatMoment)
{
    restore::RegisterRestoreWindows();
    shell::DataPath = env->path("data");
    QDir().mkpath(shell::DataPath);
    shell::MDIMain& main = shell::MainWindow();
    main.resize(900, 700);
    main.show();
    placeArchive(QDateTime::currentDateTime().addDays(-2));

    QList<int> seen;
    // Runs from a timer inside the modal window's own event loop. The test has no pointer to that
    // window, so it is looked up among the top-level widgets. If it is not visible yet, the
    // function tries again in 20 ms. Cancelling at the end lets the blocked mouse press return.
    std::function<void()> inspectAndCancel = [&] {
        restore::FrmDataRestore* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<restore::FrmDataRestore*>(top); f && f->isVisible()) w = f;
        if (!w) {
            QTimer::singleShot(20, inspectAndCancel);
            return;
        }
        seen << w->List1()->count();
        EXPECT_TRUE(w->RestoreWindowShown);
        EXPECT_TRUE(w->isModal());
        w->cmd2_Click();
    };
    QWidget* viewport = main.MdiArea()->viewport();
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // The button comes up again after each gesture, as a user's does: a button
    // left down holds every later click of the program (and of later tests).
    QTimer::singleShot(50, inspectAndCancel);
    // The timer is started first because this call does not return until the window closes.
    QTest::mousePress(viewport, Qt::RightButton, all, QPoint(20, 20));
    QTest::mouseRelease(viewport, Qt::RightButton, all, QPoint(20, 20));
    placeArchive(QDateTime::currentDateTime().addDays(-1));
    QTimer::singleShot(50, inspectAndCancel);
    QTest::mousePress(viewport, Qt::RightButton, all, QPoint(20, 20));
    QTest::mouseRelease(viewport, Qt::RightButton, all, QPoint(20, 20));
    // One archive at the first gesture and two at the second: each opening scans afresh.
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    // The main window and the registered openers belong to the whole program, so they are released
    // here and do not reach into later tests.
    shell::ReleaseMainWindow();
    shell::ClearWindowOpeners();
}

TEST_F(RestoreWindowTest, ATableTheServerRefusesShowsItsAnswerAndTheOthersGoOn)
{
    makeTables();
    const QString archive = takeRestorePoint();
    // Unpack the point, spoil one definition, pack it again.
    platform::zip::ZipExtractor x;
    long written = 0;
    const QString work = env->path("work/tmpspoilt");
    ASSERT_EQ(x.ExtractArchive(windows() + "/" + archive, work, QString(), written), 0);
    // The replaced definition is a statement that does not create a table. The server has to
    // refuse it as a definition and must not run it, which the check for the mysql schema further
    // down confirms.
    env->write("work/tmpspoilt/fm_category.frm", "DROP DATABASE mysql");
    ASSERT_TRUE(restore::ZipFolder(work));
    // QFile::rename does not overwrite an existing file, so the old archive goes first. The new
    // one takes over its name, and with it the date.
    ASSERT_TRUE(QFile::remove(windows() + "/" + archive));
    ASSERT_TRUE(QFile::rename(work + ".ZIP", windows() + "/" + archive));

    QPointer<restore::FrmDataRestore> w = openWindow();
    toTheList(w);
    const QString name = recover(w, 0);
    const QStringList got = lines(w->List1());
    // Header, rule, two table lines, the count and the closing line.
    ASSERT_EQ(got.size(), 6);
    // The last value is written in full.
    EXPECT_EQ(got[2], QString("FM_CATEGORY").leftJustified(30) + "RESTORE   ERROR     INCORRECT TABLE DEFINITION IN .FRM FILE");
    EXPECT_EQ(got[3], QString("LISTEMP").leftJustified(30) + "RESTORE   STATUS    OK");
    // The count includes the refused table, while the schema itself holds just one, as the query
    // below shows.
    EXPECT_EQ(got[4], "'2' Tables Recovered");
    EXPECT_EQ(Scalar(QString("SELECT COUNT(*) FROM `%1`.listemp").arg(name)), "2");
    EXPECT_EQ(Scalar(QString("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'").arg(name)), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = 'mysql'"), "1");
    delete w.data();
}

namespace {
// The four tables of the program that have no key of their own, as their
// statements make them, each with rows.
const char* const kKeylessTables[][3] = {
    {"dbversion", "Create Table If Not Exists DBVersion (Prj_Name varchar(50) not null, Major Integer not null, "
                  "Minor Integer not null, Revision Integer not null);", "Prj_Name, Major, Minor, Revision"},
    {"fm_forms", "Create Table if not exists FM_Forms (frmname text, frmid int(5), frmpath varchar(255), cat_id int(3), "
                 "IsMasterRec Tinyint(1))", "frmname, frmid, frmpath, cat_id, IsMasterRec"},
    {"fm_circ", "Create Table if not exists FM_circ(id double ,Cirname varchar (200) NOT NULL,FrmPath varchar (255) "
                "NOT NULL,CirDate varchar (255) NOT NULL,DocType varchar(1) NOT NULL)", "id, Cirname, FrmPath, CirDate, DocType"},
    {"tblyavpad", "Create Table if not exists TblYavPAD(cCodeNo varchar(10)not null,vNote longtext not null,cPrjName "
                  "varchar(50) not null)", "cCodeNo, vNote, cPrjName"},
};
}  // namespace

TEST_F(RestoreWindowTest, PointsTakenBeforeAndAfterTheRowKeysRestoreTheSameRows)
{
    auto& c = shell::ObjConnection();
    // The entries of kKeylessTables are the table name, its CREATE statement and the list of its
    // visible columns.
    for (const auto& t : kKeylessTables) c.execute(t[1]);
    c.execute("insert into dbversion values('Yav Form','12','5','3'),('Yav Tax','4','1','0')");
    c.execute("insert into FM_Forms values('AFFIDAVIT','1','frm1','1','1'),('MY FORM','1363','Mine.qor','30',NULL)");
    c.execute("insert into FM_circ values('9252','Order u/s 119(2)(a)','C-8796','24/03/2017','C'),"
              "('9150','Notification No. 86/2015 ','N-9113','29/10/2015','N')");
    // Both rows share the code A1, so the existing column could not serve as a unique key.
    c.execute("insert into TblYavPAD values('A1','{\\rtf1 one}','YavForm'),('A1','{\\rtf1 two}','YavTax')");
    // The point before the keys, then the start-up's checks give the tables
    // their keys, then the point after.
    const QDateTime before(QDate(2001 + QRandomGenerator::global()->bounded(13), 1 + QRandomGenerator::global()->bounded(12),
                                 1 + QRandomGenerator::global()->bounded(28)),
                           QTime(QRandomGenerator::global()->bounded(24), QRandomGenerator::global()->bounded(60), 7));
    restore::CreateRestorePoint(true);
    ASSERT_EQ(archives().size(), 1);
    // Renamed before the second point is taken: its year is 2013 at the latest, so it sorts first
    // and archives()[1] is the newer archive.
    ASSERT_TRUE(QFile::rename(windows() + "/" + archives()[0], windows() + "/" + archiveName(before)));
    for (const auto& t : kKeylessTables) shell::AddRowKeyIfMissing(t[0]);
    restore::CreateRestorePoint(true);
    ASSERT_EQ(archives().size(), 2);
    // The first date lies in 2001 to 2013, so 14 years more give 2015 to 2027. The keyed point is
    // therefore always the later row.
    ASSERT_TRUE(QFile::rename(windows() + "/" + archives()[1], windows() + "/" + archiveName(before.addYears(14))));
    EXPECT_TRUE(dialogs.boxes.empty());

    // The rows and columns of select *, the NULLs shown.
    auto rowsOf = [&](const QString& db, const char* const* t) {
        const QStringList cols = QString::fromLatin1(t[2]).split(", ");
        // LIMIT 0 fetches the column names without rows. An invisible column does not appear in
        // SELECT *, so the names must match with and without the key.
        EXPECT_EQ(c.execute(QString("SELECT * FROM `%1`.`%2` LIMIT 0").arg(db, t[0])).fieldNames(), cols) << t[0];
        QStringList values;
        // concat_ws skips NULL values, which would hide a missing field. With the replacement the
        // second form reads MY FORM|1363|Mine.qor|30|NULL.
        for (const QString& col : cols) values << "ifnull(" + col + ", 'NULL')";
        return Scalar(QString("SELECT GROUP_CONCAT(r ORDER BY r SEPARATOR '/') FROM (SELECT concat_ws('|', %3) AS r "
                              "FROM `%1`.`%2`) s").arg(db, t[0], values.join(", ")));
    };
    // Counts the tables whose yav_row_key is both primary and invisible, so a complete set gives
    // 4.
    auto keyColumns = [&](const QString& db) {
        return Scalar(QString("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' AND "
                              "COLUMN_NAME = 'yav_row_key' AND COLUMN_KEY = 'PRI' AND EXTRA LIKE '%INVISIBLE%'").arg(db));
    };
    for (int row : {0, 1}) {
        QPointer<restore::FrmDataRestore> w = openWindow();
        toTheList(w);
        const QString name = recover(w, row);
        // Rows 0 and 1 are the header and rule, 2 to 5 the four tables, and 6 the count. value()
        // gives an empty text if the list is shorter, so the check fails without a crash.
        EXPECT_EQ(lines(w->List1()).value(6), "'4' Tables Recovered") << row;
        delete w.data();
        // The older point restores as it always did, without keys; the newer
        // one with each row's own key.
        EXPECT_EQ(keyColumns(name), row == 0 ? "0" : "4");
        for (const auto& t : kKeylessTables) {
            EXPECT_EQ(rowsOf(name, t), rowsOf(database, t)) << t[0] << " " << row;
            // The checksum is compared for the keyed point alone, because the tables of the older
            // one lack a column that the working tables now have.
            if (row == 1) {
                EXPECT_EQ(checksum(name, t[0]), checksum(database, t[0])) << t[0];
            }
        }
    }
    // The loop ended with the newer point, so last() is its database. This checks the key values
    // themselves, which the comparison of visible columns cannot see.
    EXPECT_EQ(Scalar(QString("SELECT GROUP_CONCAT(yav_row_key, ':', cPrjName ORDER BY yav_row_key) FROM `%1`.TblYavPAD")
                         .arg(restoredDatabases.last())),
              "1:YavForm,2:YavTax");
}

namespace {
// Counts the pixels whose red, green and blue each differ by less than 60 from the wanted colour,
// so that smoothed letter edges count too. For (0, 0, 128) a pixel of (50, 50, 180) counts and
// white does not. The rectangle is cut off at the image's right and bottom edges.
int pixelsNear(const QImage& img, const QRect& r, QColor c)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom() && y < img.height(); ++y)
        for (int x = r.left(); x <= r.right() && x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) < 60 && std::abs(p.green() - c.green()) < 60 && std::abs(p.blue() - c.blue()) < 60) ++n;
        }
    return n;
}
}  // namespace

TEST_F(RestoreWindowTest, ScreenshotOfTheResultPage)
{
    makeTables();
    takeRestorePoint();
    QPointer<restore::FrmDataRestore> w = openWindow();
    toTheList(w);
    recover(w, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QImage shot = w->grab().toImage();
    // The environment variable chooses where the picture is kept; otherwise it goes to the
    // temporary folder.
    QString folder = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    if (folder.isEmpty()) folder = QDir::tempPath();
    QDir().mkpath(folder);
    ASSERT_TRUE(shot.save(folder + "/restore-window.png"));

    // At 15 twips to the pixel, 7140 / 15 is 476 and 3795 / 15 is 253.
    EXPECT_EQ(shot.size(), QSize(476, 253));  // 7140 x 3795 twips
    EXPECT_EQ(shot.pixelColor(3, shot.height() / 2), QColor(Qt::white));
    // More than 30 matching pixels inside the label show that its text was painted in that colour,
    // without tying the test to a font's exact shapes.
    EXPECT_GT(pixelsNear(shot, w->Label1()->geometry(), QColor(0, 0, 0x80)), 30) << "dark blue title";
    EXPECT_GT(pixelsNear(shot, w->Label3()->geometry(), QColor(0xFF, 0, 0)), 30) << "red result text";
    delete w.data();
}

// The server away when Recover starts: the Part's line, then its cause in the
// server's plain words, and no database made.
TEST_F(RestoreWindowTest, RecoverWithTheServerAwaySaysWhyAndMakesNothing)
{
    makeTables();
    takeRestorePoint();
    QPointer<restore::FrmDataRestore> w = openWindow();
    toTheList(w);
    // The shared connection meets a port where nothing listens, as when the server stopped.
    const QString port = TestServer::ClosedPort();
    const QString working = shell::ServerPort;
    // BuildConnectionString picks up the port from this global, so the failed open leaves the
    // shared connection without a server when Recover is clicked. The list was filled beforehand
    // and needs no server.
    shell::ServerPort = port;
    EXPECT_THROW(shell::ObjConnection().open(shell::BuildConnectionString(database)), platform::db::DbError);
    const QString name = recover(w, 0);
    const QStringList shown = lines(w->List1());
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0], "Error in recover process!");
    // The cause is spread over several rows to fit the list, so the rows are joined before
    // searching for phrases that may be split between two of them.
    const QString cause = shown.mid(1).join(' ');
    EXPECT_TRUE(cause.contains("cannot be reached")) << cause.toStdString();
    EXPECT_TRUE(cause.contains("(port " + port + ")")) << cause.toStdString();
    EXPECT_FALSE(cause.contains("[ma-")) << cause.toStdString();
    // Each line fits the list: none runs out of sight.
    const QFontMetrics fm(w->List1()->font());
    for (const QString& line : shown) EXPECT_LE(fm.horizontalAdvance(line), w->List1()->viewport()->width()) << line.toStdString();
    EXPECT_EQ(w->cmd1()->Caption(), "&Finish");
    EXPECT_FALSE(QFileInfo::exists(windows() + "/" + name));
    // The port and connection come back before databaseExists(), which has to ask the server.
    shell::ServerPort = working;
    shell::ObjConnection().open(shell::BuildConnectionString(database));
    EXPECT_FALSE(databaseExists(name));
    delete w.data();
}
