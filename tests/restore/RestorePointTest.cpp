#include "RestoreSupport.h"

#include "platform/os/Locations.h"
#include "platform/os/Settings.h"
#include "platform/zip/ZipArchiver.h"
#include "restore/ModAutoBackup.h"
#include "shell/startup/ActiveOldApplication.h"
#include "support/FakeDialogs.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

void setTurn(const char* value)
{
    if (value) platform::SaveSetting("qor", "Restore", "Turn", value);
    else platform::DeleteSetting("qor", "Restore", "Turn");
}

}  // namespace

TEST_F(LocalDbTest, WithNoArchiveTheStartUpTakesARestorePointOfEveryTable)
{
    makeTables();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    CreateRestorePoint(false);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    // Only the archive is left: the backup folder and its .ZIP are gone.
    const QStringList entries = windowsEntries();
    ASSERT_EQ(entries.size(), 1) << entries.join(' ').toStdString();
    const QString name = entries[0];
    ASSERT_TRUE(QRegularExpression("^tmp\\d{12}\\.kbu$").match(name).hasMatch()) << name.toStdString();
    const QDateTime stamp = QDateTime::fromString("20" + name.mid(3, 12), "yyyyMMddHHmmss");
    EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamp, after);

    platform::zip::ZipExtractor x;
    long written = 0;
    ASSERT_EQ(x.ExtractArchive(windows() + "/" + name, env->path("x"), QString(), written), 0);
    EXPECT_EQ(QDir(env->path("x")).entryList(QDir::Files, QDir::Name),
              (QStringList{"fm_category.dat", "fm_category.frm", "listemp.dat", "listemp.frm"}));
}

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
        for (const QString& f : archives()) QFile::remove(windows() + "/" + f);
        QStringList placed;
        for (int d : k.daysAgo) {
            // Noon keeps the day right whatever the clock says now.
            const QDateTime when(now.date().addDays(-d), QTime(d == 0 ? 0 : 12, 0, d));
            placeArchive(when);
            placed << archiveName(when);
        }
        placed.sort();
        CreateRestorePoint(k.force);
        const QStringList after = archives();
        EXPECT_EQ(after.size(), k.remaining) << after.join(' ').toStdString();
        const QStringList kept = placed.mid(std::max<qsizetype>(0, placed.size() - 7));
        for (const QString& p : placed) EXPECT_EQ(after.contains(p), kept.contains(p)) << p.toStdString();
        EXPECT_EQ(after.size() - kept.size() == 1, k.taken);
    }
}

TEST_F(LocalDbTest, SwitchedOffNoRestorePointIsTakenEvenForced)
{
    makeTables();
    setTurn("OFF");
    CreateRestorePoint(true);
    EXPECT_TRUE(windowsEntries().isEmpty());
    // Any other value counts as on.
    setTurn("off");
    CreateRestorePoint(true);
    EXPECT_EQ(archives().size(), 1);
}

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
    RestorePointPrompt = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.stored ? k.stored : "(missing)") + " " + std::to_string(k.answer));
        for (const QString& f : archives()) QFile::remove(windows() + "/" + f);
        setTurn(k.stored);
        FakeDialogs dialogs;
        dialogs.answers = {k.answer};
        CreateRestorePoint(false);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt,
                  QString("\r\nDo you want Turn %1 'Creation Restore Point' \r\n\r\n\r\n").arg(k.offered));
        EXPECT_EQ(dialogs.boxes[0].style, platform::vbQuestion | platform::vbYesNoCancel);
        EXPECT_EQ(dialogs.boxes[0].title, "Setting Creation Restore Point");
        EXPECT_EQ(RestorePointSetting(), k.after);
        EXPECT_EQ(archives().size(), k.taken ? 1 : 0);
    }
}

TEST_F(LocalDbTest, WithoutTheShiftKeyNothingIsAsked)
{
    makeTables();
    FakeDialogs dialogs;
    CreateRestorePoint(false);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(archives().size(), 1);
}

TEST_F(LocalDbTest, OnlyALocalServerIsBackedUp)
{
    makeTables();
    // The same server reached by its address: local only when that is the computer's name.
    ServerName = "127.0.0.1";
    ObjConnection().close();
    ObjConnection().open(BuildConnectionString(database));
    platform::Locations::SetComputerName("OFFICE-PC");
    CreateRestorePoint(true);
    EXPECT_TRUE(windowsEntries().isEmpty());
    platform::Locations::SetComputerName("127.0.0.1");
    CreateRestorePoint(true);
    EXPECT_EQ(archives().size(), 1);
}

TEST_F(LocalDbTest, TheComputersNameCountsAsWritten)
{
    // No statement runs for another server, so no connection is needed.
    ServerName = "office-pc";
    platform::Locations::SetComputerName("office-pc");  // the name in the string is compared in capitals
    ReleaseObjConnection();
    EXPECT_NO_THROW(CreateRestorePoint(true));
    EXPECT_TRUE(windowsEntries().isEmpty());
}

TEST_F(LocalDbTest, AFailedBackupLeavesNoArchiveAndGoesToTheCaller)
{
    makeTables();
    ObjConnection().execute("CREATE TABLE `z:bad` (a int)");
    EXPECT_THROW(CreateRestorePoint(true), platform::Error);
    EXPECT_TRUE(windowsEntries().isEmpty()) << windowsEntries().join(' ').toStdString();
}

TEST_F(LocalDbTest, AClosedConnectionGoesToTheCaller)
{
    ReleaseObjConnection();
    EXPECT_THROW(CreateRestorePoint(true), platform::Error);
    EXPECT_TRUE(windowsEntries().isEmpty());
}

TEST_F(LocalDbTest, AnEmptyDatabaseGivesNoArchive)
{
    CreateRestorePoint(true);
    EXPECT_TRUE(windowsEntries().isEmpty());
}

TEST_F(LocalDbTest, TheVersionGuardTakesOneForAnOlderDatabase)
{
    makeTables();
    ObjConnection().execute("Create Table If Not Exists DBVersion (Prj_Name varchar(50) not null, Major Integer not "
                            "null, Minor Integer not null, Revision Integer not null)");
    ObjConnection().execute("insert into dbversion values ('Yav Form', 9, 12, 4)");
    placeArchive(QDateTime::currentDateTime().addSecs(-3600));  // a fresh one: not due
    CheckDatabaseVersion();
    EXPECT_EQ(archives().size(), 2);
    CheckDatabaseVersion();  // now the same version: none more
    EXPECT_EQ(archives().size(), 2);
}
