/*
 * Runs the restore point code against a local server and a temporary Windows folder, and judges it
 * by the files left in that folder. The tests cover when a restore point is due, how many are
 * kept, the on/off setting and its question, the local server rule, and what remains after a
 * failure or a kill. Most of them make tables, place dated archives, call the code and list the
 * folder again. CreateRestorePoint passes a failure on as an exception, while
 * CreateDueRestorePoint turns it into a message box. The kill test starts this same executable
 * again as a child process.
 */
#include "RestoreSupport.h"

#include "platform/os/Locations.h"
#include "platform/os/Settings.h"
#include "platform/zip/ZipArchiver.h"
#include "restore/FrmDataRestore.h"
#include "restore/RestorePoints.h"
#include "shell/MDIMain.h"
#include "startup/FrmSplash.h"
#include "startup/InstanceAndVersion.h"
#include "startup/StartSequence.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/FileSizeLimit.h"
#include "support/OrdinaryUser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

void setTurn(const char* value)
{
    // A null pointer deletes the entry, which gives the state where nothing was ever stored.
    if (value) platform::SaveSetting("qor", "Restore", "Turn", value);
    else platform::DeleteSetting("qor", "Restore", "Turn");
}

}  // namespace

TEST_F(LocalDbTest, WithNoArchiveTheStartUpTakesARestorePointOfEveryTable)
{
    makeTables();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    restore::CreateRestorePoint(false);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    // Only the archive is left: the backup folder and its .ZIP are gone.
    const QStringList entries = windowsEntries();
    ASSERT_EQ(entries.size(), 1) << entries.join(' ').toStdString();
    const QString name = entries[0];
    ASSERT_TRUE(QRegularExpression("^tmp\\d{12}\\.kbu$").match(name).hasMatch()) << name.toStdString();
    // The twelve digits after "tmp" are the local time as yyMMddHHmmss. The century is put in
    // front because the name has only two digits for the year.
    const QDateTime stamp = QDateTime::fromString("20" + name.mid(3, 12), "yyyyMMddHHmmss");
    // The name holds whole seconds, so the lower bound drops its milliseconds: with a bound of
    // 10:00:05.700 a stamp of 10:00:05 must still pass.
    EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamp, after);

    platform::zip::ZipExtractor x;
    long written = 0;
    ASSERT_EQ(x.ExtractArchive(windows() + "/" + name, env->path("x"), QString(), written), 0);
    EXPECT_EQ(QDir(env->path("x")).entryList(QDir::Files, QDir::Name),
              (QStringList{"fm_category.dat", "fm_category.frm", "listemp.dat", "listemp.frm"}));
}

// Two rules work together. The scan first cuts the dated archives down to the seven newest, then
// one is added if the newest is at least six days old or the call is forced. Nine old ones become
// seven and then eight; eight with a fresh one become seven and stay there, because the cut
// happens even when nothing is taken.
TEST_F(LocalDbTest, RetentionAndTheAgeRule)
{
    makeTables();
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* name;
        QList<int> daysAgo;  // existing archives
        bool force;
        bool taken;
        int remaining;  // archives afterwards
    } cases[] = {
        {"eight old ones: the oldest goes, one is added", {17, 16, 15, 14, 13, 12, 11, 10}, false, true, 8},
        {"nine: two go", {18, 17, 16, 15, 14, 13, 12, 11, 10}, false, true, 8},
        {"newest five days old is not due", {9, 5}, false, false, 2},
        {"newest six days old is due", {9, 6}, false, true, 3},
        {"newest today: only a forced one", {0}, true, true, 2},
        {"newest today, not forced", {0}, false, false, 1},
        {"the newest decides, not the oldest", {6, 1}, false, false, 2},
        {"eight with a fresh one: the scan still keeps only seven", {20, 19, 18, 17, 16, 15, 14, 0}, false, false, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one folder, so the archives of the previous case have to go first.
        for (const QString& f : archives()) QFile::remove(windows() + "/" + f);
        QStringList placed;
        // An archive of today is dated midnight instead, since noon could still lie in the future.
        for (int d : k.daysAgo) {
            // Noon keeps the day right whatever the clock says now.
            const QDateTime when(now.date().addDays(-d), QTime(d == 0 ? 0 : 12, 0, d));
            placeArchive(when);
            placed << archiveName(when);
        }
        // The names run from year to second in fixed width, so sorting them as text puts them in
        // order of age.
        placed.sort();
        restore::CreateRestorePoint(k.force);
        const QStringList after = archives();
        EXPECT_EQ(after.size(), k.remaining) << after.join(' ').toStdString();
        // The last seven names are the newest. With nine placed the list starts at index 2; with
        // two placed the difference is -5 and the maximum with 0 keeps both.
        const QStringList kept = placed.mid(std::max<qsizetype>(0, placed.size() - 7));
        for (const QString& p : placed) EXPECT_EQ(after.contains(p), kept.contains(p)) << p.toStdString();
        // Anything beyond the kept archives is the new one: 8 - 7 = 1 means taken, 7 - 7 = 0 means
        // not.
        EXPECT_EQ(after.size() - kept.size() == 1, k.taken);
    }
}

TEST_F(LocalDbTest, SwitchedOffNoRestorePointIsTakenEvenForced)
{
    makeTables();
    setTurn("OFF");
    restore::CreateRestorePoint(true);
    EXPECT_TRUE(windowsEntries().isEmpty());
    // Any other value counts as on.
    setTurn("off");
    restore::CreateRestorePoint(true);
    EXPECT_EQ(archives().size(), 1);
}

// The question offers OFF when the setting is ON or missing, and ON for every other value tried
// here. Yes stores the offered value; No and Cancel leave the old one as it is. The answer takes
// effect at once, because the setting after the question decides whether this call takes a restore
// point. So "xyz" with No stays "xyz", is not OFF, and one is taken.
TEST_F(LocalDbTest, TheQuestionSwitchesTheSetting)
{
    makeTables();
    struct Case {
        const char* stored;
        int answer;
        const char* offered;
        const char* after;
        bool taken;
    } cases[] = {
        {nullptr, platform::vbYes, "OFF", "OFF", false},
        {"ON", platform::vbYes, "OFF", "OFF", false},
        {"ON", platform::vbNo, "OFF", "ON", true},
        {"ON", platform::vbCancel, "OFF", "ON", true},
        {"OFF", platform::vbYes, "ON", "ON", true},
        {"OFF", platform::vbNo, "ON", "OFF", false},
        {"on", platform::vbYes, "ON", "ON", true},
        {"xyz", platform::vbNo, "ON", "xyz", true},
    };
    // Set once for all cases, each of which expects a box, so asking the question must not clear
    // it.
    shell::RestorePointPrompt = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.stored ? k.stored : "(missing)") + " " + std::to_string(k.answer));
        for (const QString& f : archives()) QFile::remove(windows() + "/" + f);
        setTurn(k.stored);
        // A new recorder for each case, so the count of boxes starts from zero and the answer
        // belongs to this case alone.
        FakeDialogs dialogs;
        dialogs.answers = {k.answer};
        restore::CreateRestorePoint(false);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt,
                  QString("\r\nDo you want Turn %1 'Creation Restore Point' \r\n\r\n\r\n").arg(k.offered));
        EXPECT_EQ(dialogs.boxes[0].style, platform::vbQuestion | platform::vbYesNoCancel);
        EXPECT_EQ(dialogs.boxes[0].title, "Setting Creation Restore Point");
        EXPECT_EQ(restore::RestorePointSetting(), k.after);
        EXPECT_EQ(archives().size(), k.taken ? 1 : 0);
    }
}

TEST_F(LocalDbTest, WithoutTheShiftKeyNothingIsAsked)
{
    makeTables();
    FakeDialogs dialogs;
    restore::CreateRestorePoint(false);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(archives().size(), 1);
}

TEST_F(LocalDbTest, OnlyALocalServerIsBackedUp)
{
    makeTables();
    // The same server reached by its address: local only when that is the computer's name.
    shell::ServerName = "127.0.0.1";
    // The changed server name only takes effect in a new connection string, so the connection is
    // closed and opened again.
    shell::ObjConnection().close();
    shell::ObjConnection().open(shell::BuildConnectionString(database));
    platform::Locations::SetComputerName("OFFICE-PC");
    restore::CreateRestorePoint(true);
    EXPECT_TRUE(windowsEntries().isEmpty());
    platform::Locations::SetComputerName("127.0.0.1");
    restore::CreateRestorePoint(true);
    EXPECT_EQ(archives().size(), 1);
}

TEST_F(LocalDbTest, TheComputersNameCountsAsWritten)
{
    // No statement runs for another server, so no connection is needed.
    shell::ServerName = "office-pc";
    platform::Locations::SetComputerName("office-pc");  // the name in the string is compared in capitals
    shell::ReleaseObjConnection();
    // A statement without an open connection would throw, as the closed connection test shows. No
    // exception therefore means that the server's name is checked before the database is used.
    EXPECT_NO_THROW(restore::CreateRestorePoint(true));
    EXPECT_TRUE(windowsEntries().isEmpty());
}

TEST_F(LocalDbTest, AFailedBackupLeavesNoArchiveAndGoesToTheCaller)
{
    makeTables();
    // The tables of makeTables back up without trouble in the first test, so this one is what
    // makes the run fail. The dump folder must be cleared away before the exception reaches the
    // caller.
    shell::ObjConnection().execute("CREATE TABLE `z:bad` (a int)");
    EXPECT_THROW(restore::CreateRestorePoint(true), platform::Error);
    EXPECT_TRUE(windowsEntries().isEmpty()) << windowsEntries().join(' ').toStdString();
}

TEST_F(LocalDbTest, AClosedConnectionGoesToTheCaller)
{
    shell::ReleaseObjConnection();
    EXPECT_THROW(restore::CreateRestorePoint(true), platform::Error);
    EXPECT_TRUE(windowsEntries().isEmpty());
}

TEST_F(LocalDbTest, AnEmptyDatabaseGivesNoArchive)
{
    // Forcing overrides the age rule but does not produce an archive without tables, and no empty
    // folder may stay behind.
    restore::CreateRestorePoint(true);
    EXPECT_TRUE(windowsEntries().isEmpty());
}

TEST_F(LocalDbTest, TheVersionGuardTakesOneForAnOlderDatabase)
{
    makeTables();
    shell::ObjConnection().execute("Create Table If Not Exists DBVersion (Prj_Name varchar(50) not null, Major Integer not "
                            "null, Minor Integer not null, Revision Integer not null)");
    shell::ObjConnection().execute("insert into dbversion values ('Yav Form', 9, 12, 4)");
    placeArchive(QDateTime::currentDateTime().addSecs(-3600));  // a fresh one: not due
    // An archive one hour old is not due by age, so the second one shows that the guard forces it.
    // This call must also store the new version, or the next one would find an older database
    // again and add a third.
    startup::CheckDatabaseVersion();
    EXPECT_EQ(archives().size(), 2);
    startup::CheckDatabaseVersion();  // now the same version: none more
    EXPECT_EQ(archives().size(), 2);
}

// A file with the archive extension but no date in its name must not be taken for the newest one,
// and the clean-up must not delete it.
TEST_F(LocalDbTest, AnUndatedArchiveNeitherStopsNorStartsRestorePoints)
{
    makeTables();
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* name;
        int newestDaysAgo;
        bool taken;
    } cases[] = {
        {"the newest dated one is old: one is taken", 9, true},
        {"the newest dated one is fresh: none is taken", 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const QString& f : archives()) QFile::remove(windows() + "/" + f);
        placeArchive(QDateTime(now.date().addDays(-k.newestDaysAgo), QTime(12, 0, 0)));
        // Sorts after every dated archive.
        env->write("windows/tmpzzz.kbu", "stray");
        restore::CreateRestorePoint(false);
        // The dated archive and the stray file make two; a new restore point makes three.
        EXPECT_EQ(archives().size(), k.taken ? 3 : 2) << archives().join(' ').toStdString();
        EXPECT_TRUE(archives().contains("tmpzzz.kbu"));
    }
}

TEST_F(LocalDbTest, TwoDigitYearsAreOfThisCentury)
{
    makeTables();
    // An archive of 2035 is newer than today; read as 1935 it would make every start due.
    for (const char* name : {"tmp350615120000.kbu", "tmp991231235959.kbu"}) {
        SCOPED_TRACE(name);
        for (const QString& f : archives()) QFile::remove(windows() + "/" + f);
        env->write(QString("windows/") + name, "x");
        // If the window deleted itself during the scan the pointer would be null, and deleting
        // null does nothing, so the delete below holds in both cases.
        QPointer<restore::FrmDataRestore> scan = new restore::FrmDataRestore();
        // False means that nothing is due: an archive dated in the future counts as newer than six
        // days.
        EXPECT_FALSE(scan->ScanFile());
        delete scan.data();
        restore::CreateRestorePoint(false);
        EXPECT_EQ(archives(), QStringList{name});
    }
    env->write("windows/tmp300101120000.kbu", "x");
    QPointer<restore::FrmDataRestore> w = new restore::FrmDataRestore();
    w->RestoreWindowShown = true;
    w->ScanFile();
    // The archive of 2099 from the last turn of the loop is still in the folder. With the one of
    // 2030 that makes two rows, the older first.
    ASSERT_EQ(w->List1()->count(), 2);
    EXPECT_EQ(w->List1()->item(0)->text(), restore::FrmDataRestore::RowText(QDateTime(QDate(2030, 1, 1), QTime(12, 0, 0))));
    delete w.data();
}

// Run by KilledRestorePointsLeaveNothingForTheNextStart as a child process:
// takes a restore point into the parent's Windows folder and is killed at
// the step the parent names.
TEST(RestorePointChild, KilledAtAStep)
{
    const QString at = qEnvironmentVariable("YAV_KILL_AT");
    // In an ordinary run the variable is not set and the test skips itself, so only the parent can
    // set off the kill.
    if (at.isEmpty()) GTEST_SKIP() << "runs only as the child of a kill test";
    TestEnv env;
    platform::Locations::SetWindowsFolder(qEnvironmentVariable("YAV_KILL_WINDOWS"));
    TestServer::UseDatabase(qEnvironmentVariable("YAV_KILL_DATABASE"));
    shell::ServerName = "localhost";
    shell::ObjConnection().open(shell::BuildConnectionString(shell::DatabaseName));
    // SIGKILL cannot be caught, so no destructor or clean-up runs in the child and the folder
    // stays exactly as it was at that step.
    restore::SetRestorePointStepHook([at](const QString& step) {
        if (step == at) ::kill(::getpid(), SIGKILL);
    });
    restore::CreateRestorePoint(true);
    // Reached only if no step had the given name. The child then ends normally, which the parent
    // also notices.
    ADD_FAILURE() << "the step " << at.toStdString() << " was not reached";
}

TEST_F(LocalDbTest, KilledRestorePointsLeaveNothingForTheNextStart)
{
    makeTables();
    const QRegularExpression folder("^tmp\\d{12}$"), zip("^tmp\\d{12}\\.zip$", QRegularExpression::CaseInsensitiveOption);
    struct Case {
        const char* step;
        bool zipLeft;
    } cases[] = {{"tables", false}, {"archive", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.step);
        QProcess child;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("YAV_KILL_AT", k.step);
        e.insert("YAV_KILL_WINDOWS", windows());
        e.insert("YAV_KILL_DATABASE", database);
        // The killed child cannot remove its own temporary folder: it lies in ours.
        QDir().mkpath(env->path("child"));
        e.insert("TMPDIR", env->path("child"));
        child.setProcessEnvironment(e);
        // The filter limits the child to the one test, so it does not run this test again and
        // start children of its own.
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RestorePointChild.KilledAtAStep"});
        ASSERT_TRUE(child.waitForFinished(60000));
        // Qt reports death by a signal as a crash exit. A child that skipped the test or ran to
        // its end would show a normal exit here.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();

        QStringList left = windowsEntries();
        EXPECT_EQ(left.filter(folder).size(), 1) << left.join(' ').toStdString();
        EXPECT_EQ(left.filter(zip).size(), k.zipLeft ? 1 : 0) << left.join(' ').toStdString();
        EXPECT_TRUE(archives().isEmpty());

        // The next start clears them away and takes its own.
        restore::CreateRestorePoint(false);
        // The call was not forced: with no finished archive in the folder one is due anyway, so
        // the leftovers did not count as one.
        left = windowsEntries();
        ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
        EXPECT_TRUE(left[0].endsWith(".kbu"));
        // Otherwise the next case would find a second archive beside its own leftovers.
        QFile::remove(windows() + "/" + left[0]);
    }
}

// A restore point that cannot be written when one is due at the start: a box
// says it was not taken and why, nothing of it stays in the folder, and the
// next try, with the folder put right, takes it.
TEST_F(LocalDbTest, ARestorePointThatCannotBeWrittenIsToldAndLeavesNothing)
{
    makeTables();
    auto& c = shell::ObjConnection();
    // Three tables whose files fit under the limit of the archive case, and whose archive does not.
    for (const char* t : {"notes1", "notes2", "notes3"}) {
        c.execute(QString("CREATE TABLE %1 (body text)").arg(t));
        c.execute(QString("INSERT INTO %1 VALUES (REPEAT('x', 1500))").arg(t));
    }
    // Ten days is past the limit of six, so a restore point is due in every case below.
    const QString old = placeArchive(QDateTime::currentDateTime().addDays(-10));
    // A regular file used as a parent folder makes creating anything beneath it fail, whatever the
    // user's rights.
    const QString file = env->write("a file", "x");
    enum class Fault { Full, FullAtTheArchive, ReadOnly, UnderAFile };
    const struct {
        const char* name;
        Fault fault;
        QString reason;  // how the box begins its second paragraph
    } cases[] = {
        {"full at the table files", Fault::Full, "Cannot write the backup of 'fm_category' (File too large)"},
        {"full at the archive", Fault::FullAtTheArchive, "Cannot write the restore point archive " + windows() + "/tmp"},
        {"read-only", Fault::ReadOnly, "Cannot create the restore point folder " + windows() + "/tmp"},
        {"under a regular file", Fault::UnderAFile, "Cannot create the restore point folder " + file + "/windows/tmp"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString folder = k.fault == Fault::UnderAFile ? file + "/windows" : windows();
        platform::Locations::SetWindowsFolder(folder);
        // Taken after the folder is switched, so that each case is compared with its own folder.
        const QStringList before = windowsEntries();
        FakeDialogs dialogs;
        {
            // The limit and the change of user last only to the end of this block, so the checks
            // after it run with normal rights and no limit.
            std::unique_ptr<FileSizeLimit> full;
            // At 64 bytes the first table file already fails. At 5000 the table files go through
            // and the failure comes at the archive, which tests the clean-up of a finished dump.
            if (k.fault == Fault::Full) full = std::make_unique<FileSizeLimit>(64);
            if (k.fault == Fault::FullAtTheArchive) full = std::make_unique<FileSizeLimit>(5000);
            std::optional<AsOrdinaryUser> user;  // root would write into the read-only folder
            if (k.fault == Fault::ReadOnly) {
                // The ordinary user needs to pass through the root folder to reach the Windows
                // folder. Both modes are set before the switch, while the process still has the
                // rights to change them.
                SetMode(env->root(), 0755);
                SetMode(windows(), 0555);
                user.emplace();
            }
            EXPECT_NO_THROW(restore::CreateDueRestorePoint());
        }
        // Makes the folder writable again for the next case; where it was not changed this does no
        // harm.
        SetMode(windows(), 0755);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        const QString box = dialogs.boxes[0].prompt;
        // Only the beginning is compared, because the folder and archive names go on with a time
        // stamp that differs from run to run.
        EXPECT_TRUE(box.startsWith("The restore point of the database was not taken.\r\n\r\n" + k.reason)) << box.toStdString();
        EXPECT_TRUE(box.contains("the program goes on without it")) << box.toStdString();
        EXPECT_TRUE(box.contains(folder)) << box.toStdString();
        EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbExclamation);
        // Nothing half: no dump folder, no archive, no temporary file; the old archive stays.
        EXPECT_EQ(windowsEntries(), before);
        EXPECT_TRUE(QFile::exists(old));
    }
    // The fault put right, the next start takes it.
    platform::Locations::SetWindowsFolder(windows());
    FakeDialogs dialogs;
    restore::CreateDueRestorePoint();
    EXPECT_TRUE(dialogs.boxes.empty());
    // The old archive and the new one: the failed tries neither removed the old one nor counted as
    // a restore point taken.
    EXPECT_EQ(archives().size(), 2);
}

// The same at a real start: after the box the start reaches the main window,
// and the next start, with room again, takes the restore point it still owes.
TEST_F(LocalDbTest, AStartWhoseRestorePointCannotBeWrittenGoesOnToTheMainWindow)
{
    // The start has to open its own connection from the config.lan written below.
    shell::ReleaseObjConnection();
    const QString data = env->path("data");
    QDir().mkpath(data);
    env->write("config.lan", QString("YavForm,%1,qor,localhost,%2,1,,%3\r\n").arg(database, data, TestServer::port()).toUtf8());
    FakeDialogs dialogs;
    FakeLauncher launcher;
    {
        FileSizeLimit full(64);
        ASSERT_TRUE(startup::StartUp(""));
    }
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // The database begins empty and this test makes no tables, so dbversion was created by the
    // start itself before the backup ran.
    EXPECT_TRUE(dialogs.boxes[0].prompt.startsWith("The restore point of the database was not taken.\r\n\r\n"
                                                   "Cannot write the backup of 'dbversion' (File too large)"))
        << dialogs.boxes[0].prompt.toStdString();
    // No dump folder, archive or temporary file (the start keeps its settings folder there).
    EXPECT_EQ(windowsEntries(), QStringList{"system32"});
    bool shown = false;
    for (QWidget* w : QApplication::topLevelWidgets()) shown = shown || (w->objectName() == "MDIMain" && w->isVisible());
    EXPECT_TRUE(shown);
    EXPECT_EQ(Scalar("select count(*) from FM_Forms"), "995");  // the steps after it ran

    dialogs.boxes.clear();
    startup::Frm_Splash next;
    // Loads the splash form directly as the second start, now outside the limit on file size.
    next.Form_Load();
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    EXPECT_EQ(archives().size(), 1);
    // The main window opened by the start is released here, before the fixture takes down what it
    // uses.
    shell::ReleaseMainWindow();
}
