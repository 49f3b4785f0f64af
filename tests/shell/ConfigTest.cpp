/*
 * Runs the shell's configuration code against real files, a simulated registry and, for two tests,
 * a database server. ReadSetting returns one value from a key=value file, ReadLanSetting picks one
 * comma-separated line of config.lan, fills the shell's global variables from it and then goes on
 * to the database, and the registry wrappers report through RegResult. Results come back in those
 * globals, so a test that calls in a loop has to clear whatever an earlier round could leave
 * behind. Failures are seen in three places: the error log, the boxes caught by FakeDialogs, and
 * the ProgramEnd exception that stands for the end of the program.
 */
#include "support/FakeDialogs.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "support/OrdinaryUser.h"
#include "platform/Error.h"
#include "platform/os/Locations.h"
#include "platform/os/Registry.h"
#include "platform/text/Ansi.h"
#include "platform/ui/Dialogs.h"
#include "shell/Config.h"
#include "shell/Globals.h"

#include <QDir>
#include <QLocale>
#include <QTime>
#include <gtest/gtest.h>

// --- settings file --------------------------------------------------------

class SettingsFile : public ::testing::Test {
protected:
    // The folder that path() and write() work in; the settings file is placed below it, so a test
    // touches no real configuration.
    TestEnv env;
    void SetUp() override
    {
        shell::SettingsFolder = env.path("qorsetting");
        // ReadSetting answers with an empty text for another edition, so without this line the
        // tests that expect a value would fail whatever the file held.
        shell::EditionCode = "QORPRODUCT130";
    }
    void file(const QByteArray& text) { env.write("qorsetting/qor.dat", text); }
};

TEST_F(SettingsFile, KeysMatchTrimmedAndWithoutCaseValuesKeepTheirBlanks)
{
    // The first key has a blank before its equals sign and still matches, while the blank after
    // the sign stays in the value. "One=Two" gives "One", as the value ends at the second equals
    // sign. The last key occurs twice, padded with 123 and plain with 456, and the later line
    // wins.
    file("ProductName = Acme Form\r\n\r\nvendorlogoname=One=Two\r\n  FORMBACKCOLOUR  =123\r\nformbackcolour=456\r\n");
    EXPECT_EQ(shell::ReadSetting("ProductName"), " Acme Form");
    EXPECT_EQ(shell::ReadSetting(" VendorLogoName "), "One");
    EXPECT_EQ(shell::ReadSetting("FormBackColour"), "456");
    EXPECT_EQ(shell::ReadSetting("Missing"), "");
}

TEST_F(SettingsFile, OnlyTheWhiteLabelEditionReadsIt)
{
    file("ProductName=Acme\r\n");
    // The edition code is compared as a whole and without regard to case: the lower-case spelling
    // still reads the file, while an empty code or one with another last digit gets nothing from
    // the same file.
    struct Case { const char* edition; const char* value; } cases[] = {
        {"QORPRODUCT130", "Acme"}, {"qorproduct130", "Acme"}, {"", ""}, {"QORPRODUCT131", ""}};
    for (const auto& c : cases) {
        shell::EditionCode = c.edition;
        EXPECT_EQ(shell::ReadSetting("ProductName"), c.value) << c.edition;
    }
}

TEST_F(SettingsFile, IsReadAfreshAtEveryCallAndMayBeMissing)
{
    // No file has been written yet, and that counts as a setting without a value, not as an error.
    EXPECT_EQ(shell::ReadSetting("ProductName"), "");
    file("ProductName=First\r\n");
    EXPECT_EQ(shell::ReadSetting("ProductName"), "First");
    // Replacing the file between two calls would show a cached copy: the next read would still
    // give "First".
    file("ProductName=Second\r\n");
    EXPECT_EQ(shell::ReadSetting("ProductName"), "Second");
}

TEST_F(SettingsFile, AValueOutsideAsciiReadsFromUtf8OrAnsi)
{
    const QString name = QString::fromUtf8("Kanzlei Müller Formulare");
    // The same line in three encodings: UTF-8, UTF-8 behind a byte-order mark, and ANSI. If the
    // mark were kept it would become part of the key, and "ProductName" would not be found in the
    // second round.
    for (const QByteArray& bytes : {("ProductName=" + name + "\r\n").toUtf8(), "\xEF\xBB\xBFProductName=" + name.toUtf8(),
                                    platform::ToAnsi("ProductName=" + name + "\r\n")}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        file(bytes);
        EXPECT_EQ(shell::ReadSetting("ProductName"), name);
    }
}

TEST_F(SettingsFile, AFileThatCannotBeReadPassesItsFailureOn)
{
    file("ProductName=Acme\r\n");
    // Both folders are opened for passage so that the mode of the file alone, 0, causes the
    // failure.
    SetMode(env.root(), 0755);
    SetMode(env.path("qorsetting"), 0755);
    SetMode(env.path("qorsetting/qor.dat"), 0);
    // Permission bits do not stop root, so the read has to run as an ordinary user. The object
    // must stay alive until the expectation below has run.
    AsOrdinaryUser user;
    // An existing file that cannot be opened throws, unlike a missing one, which reads as an empty
    // value. A caller can thus tell a refused file from an absent setting.
    EXPECT_THROW(shell::ReadSetting("ProductName"), platform::Error);
}

// --- LAN settings file ----------------------------------------------------

class LanSettings : public ::testing::Test {
protected:
    TestEnv env;
    // The data folder named in the setting lines. It must exist, because ReadLanSetting ends the
    // program when the chosen line points to a folder that is not there.
    QString data;
    void SetUp() override
    {
        data = env.path("data");
        QDir().mkpath(data);
        // No server answers on port 1: the database step fails into the log.
    }
    // config.lan is looked for in the parent of the program folder, which here is the root of the
    // test's own folder.
    QString lan() const { return env.path("config.lan"); }
    void write(const QString& text) { env.write("config.lan", text.toUtf8()); }
    QString read() const { return QString::fromUtf8(env.read("config.lan")); }
    // Builds a line in the order key, database, user, server, data folder, default flag, password,
    // port. The usual extra ",,1" means an empty password and port 1; with ",pw,1" the line ends
    // in "1,pw,1". Either way it has the full eight fields.
    QString line(const QString& key, const QString& db, const QString& flag, const QString& extra = ",,1")
    {
        return key + "," + db + ",qor,localhost," + data + "," + flag + extra;
    }
};

TEST_F(LanSettings, TakesTheFirstDefaultLineOfTheKeyAndStopsReading)
{
    // The second line has the right key but flag 0, so the third, with flag 1, is taken. The last
    // line has only two fields and would raise a fault if it were read, so the absence of a box
    // proves that reading stopped at the default line.
    write(line("Other", "X", "1") + "\r\n" + line("yavform", "A", "0") + "\r\n" + line("YavForm", "B", "1", ",pw,1") +
          "\r\n" + "broken,line\r\n");
    FakeDialogs dialogs;
    shell::ReadLanSetting("YavForm");
    EXPECT_EQ(shell::DatabaseName, "B");
    // The line says "qor"; that user name is replaced by "root", and the server name is put into
    // upper case.
    EXPECT_EQ(shell::DatabaseUser, "root");
    EXPECT_EQ(shell::ServerName, "LOCALHOST");
    EXPECT_EQ(shell::DataPath, data);
    EXPECT_EQ(shell::DatabasePassword, "pw");
    EXPECT_EQ(shell::ServerPort, "1");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(LanSettings, WithoutADefaultLineTakesTheLastLineOfTheKey)
{
    // Keys match without regard to case but are not trimmed: " YavForm" with its leading blank is
    // another key, so its flag 1 does not count. Flag 2 does not mark a default either. That
    // leaves A and C, and the later one is used.
    write(line("YavForm", "A", "0") + "\r\n" + line(" YavForm", "Blank", "1") + "\r\n" + line("YAVFORM", "C", "2") + "\r\n");
    shell::ReadLanSetting("YavForm");
    EXPECT_EQ(shell::DatabaseName, "C");
}

TEST_F(LanSettings, AFaultyLineIsLoggedShownWithItsNumberAndEndsTheProgram)
{
    struct Case {
        const char* name;
        QByteArray bad;
        const char* fault;
    } cases[] = {
        {"five fields", "a,b,c,d,e", "Line 2 of config.lan: it has 5 fields; a setting line has 6 to 8"},
        {"nine fields", "a,b,c,d,e,f,g,h,i", "Line 2 of config.lan: it has 9 fields; a setting line has 6 to 8"},
        // Cut at the NUL the server would be another one.
        {"a NUL in a field", QByteArray("YavForm,A,qor,localhost") + '\0' + "evil," + QDir::tempPath().toUtf8() + ",0",
         "Line 2 of config.lan: it holds a NUL character"},
    };
    platform::SetAppTitle("Yav Form");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The faulty line stands between two good ones, so its number in the message must be 2.
        // The line before it is a usable candidate and the line after it is the default, yet
        // neither may be used once the fault is met. The row with the NUL has a correct count of
        // six fields, so the character alone is its fault.
        const QByteArray text = (line("YavForm", "A", "0") + "\r\n").toUtf8() + k.bad + "\r\n" +
                                (line("YavForm", "B", "1") + "\r\n").toUtf8();
        env.write("config.lan", text);
        // The globals outlive a round of the loop; without the reset a value from an earlier case
        // could pass for a result of this one.
        shell::ResetGlobals();
        FakeDialogs dialogs;
        EXPECT_THROW(shell::ReadLanSetting("YavForm"), shell::ProgramEnd);
        EXPECT_EQ(shell::DatabaseName, "");
        EXPECT_EQ(env.read("config.lan"), text);
        const QString log = QString::fromLatin1(env.read("vx.log"));
        EXPECT_TRUE(log.startsWith(QString("LAN SETTING\r\n") + k.fault + "\r\n")) << log.toStdString();
        EXPECT_TRUE(log.contains("\r\nDATABASE : SERVER :")) << log.toStdString();
        EXPECT_TRUE(log.endsWith("\r\n"));
        // An ASSERT, not an EXPECT, because the lines below index the first box and must not run
        // on an empty list.
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        const QString box = dialogs.boxes[0].prompt;
        EXPECT_TRUE(box.contains(k.fault)) << box.toStdString();
        EXPECT_TRUE(box.contains(lan())) << box.toStdString();
        EXPECT_TRUE(box.contains(env.errorLog())) << box.toStdString();
        EXPECT_EQ(dialogs.boxes[0].style, platform::vbCritical);
        EXPECT_EQ(dialogs.boxes[0].title, "Yav Form");
        // The next case must find a log of its own, not the one written in this round.
        QFile::remove(env.errorLog());
    }
}

TEST_F(LanSettings, ALeadingByteOrderMarkIsNoPartOfTheFirstLine)
{
    // Were the mark read as part of the key, "YavForm" would not match and a default line would be
    // added to the file. The unchanged bytes checked below rule that out.
    const QByteArray text = "\xEF\xBB\xBF" + (line("YavForm", "Bom", "1", ",pw,3307") + "\r\n").toUtf8();
    env.write("config.lan", text);
    FakeDialogs dialogs;
    shell::ReadLanSetting("YavForm");
    EXPECT_EQ(shell::DatabaseName, "Bom");
    EXPECT_EQ(shell::ServerPort, "3307");
    EXPECT_EQ(env.read("config.lan"), text);  // no default line appended
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A data folder with letters outside ASCII, in a file the run command wrote
// here (UTF-8, with or without a byte-order mark) or the suite on Windows (ANSI).
TEST_F(LanSettings, ADataFolderOutsideAsciiIsFoundInEitherEncoding)
{
    // The folder is really created under this name, so a path decoded wrongly names a folder that
    // does not exist and ends the program with ProgramEnd.
    const QString folder = env.path(QString::fromUtf8("Kanzlei Müller/Daten für Mandanten"));
    QDir().mkpath(folder);
    const QString text = "YavForm,Kanzlei,qor,localhost," + folder + ",1,,1\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"ANSI", platform::ToAnsi(text)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.write("config.lan", c.bytes);
        shell::ResetGlobals();
        FakeDialogs dialogs;
        EXPECT_NO_THROW(shell::ReadLanSetting("YavForm"));
        // The text after << is evaluated only when the expectation fails, and then the list has a
        // first box to show.
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
        EXPECT_EQ(shell::DataPath, folder);
        EXPECT_EQ(shell::DatabaseName, "Kanzlei");
        EXPECT_EQ(env.read("config.lan"), c.bytes);
    }
}

// The default line goes into the file in the file's own encoding, so that its
// lines, and the program folder in the new one, read back as they were.
TEST_F(LanSettings, TheDefaultLineIsAddedInTheFilesOwnEncoding)
{
    const QString mueller = QString::fromUtf8("/Kanzlei Müller");
    // The file keeps its encoding as long as that can hold the new line. When ANSI lacks a letter
    // of the program folder, the whole file turns into UTF-8, earlier lines included. A byte-order
    // mark is kept where there was one but is not added by that change. With no file, ANSI is the
    // first choice and UTF-8 the fallback.
    const struct {
        const char* name;
        QString programParent;  // under the test's folder
        QByteArray earlier;     // nothing: no file
        bool utf8;              // how the whole file is written
        bool mark;
    } cases[] = {
        {"no file: the suite's ANSI", QString::fromUtf8("Programme für"), {}, false, false},
        {"no file, a letter ANSI cannot hold", QString::fromUtf8("Programme ₹"), {}, true, false},
        {"an ASCII file", QString::fromUtf8("Programme für"), "Other,X,u,s,/x,1", false, false},
        {"an ANSI file", QString::fromUtf8("Programme für"), platform::ToAnsi("Other,X,u,s," + mueller + ",1"), false, false},
        {"an ANSI file, a letter ANSI cannot hold", QString::fromUtf8("Programme ₹"),
         platform::ToAnsi("Other,X,u,s," + mueller + ",1"), true, false},
        {"a UTF-8 file", QString::fromUtf8("Programme für"), ("Other,X,u,s," + mueller + ",1\r\n").toUtf8(), true, false},
        {"a UTF-8 file with its mark", "Programme", "\xEF\xBB\xBFOther,X,u,s,/x,1\r\n", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString parent = env.path(c.programParent);
        // Several cases share a folder name, so a config.lan left by an earlier one has to go
        // before the next starts.
        QDir(parent).removeRecursively();
        QDir().mkpath(parent + "/app");
        platform::Locations::SetProgramFolder(parent + "/app");
        // A null array means that no file exists, which differs from a file that is there but
        // empty.
        if (!c.earlier.isNull()) env.write(c.programParent + "/config.lan", c.earlier);
        shell::ResetGlobals();
        FakeDialogs dialogs;
        shell::ReadLanSetting("YavForm");
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
        // The default line names the program folder as the data folder, so reading the value back
        // shows that its letters survived the trip.
        EXPECT_EQ(shell::DataPath, parent + "/app");

        QString earlier = platform::FromUtf8OrAnsi(c.earlier);
        // A last line without a line end gets one first. "Other,X,u,s,/x,1" becomes a complete
        // line and the default line starts below it; otherwise the two would run together.
        if (!earlier.isEmpty() && !earlier.endsWith('\n')) earlier += "\r\n";
        const QString whole = earlier + shell::DefaultLanLine("YavForm") + "\r\n";
        // The comparison is made on bytes, since a check on decoded text would not notice a
        // changed encoding or a lost mark.
        const QByteArray expected =
            c.utf8 ? (c.mark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + whole.toUtf8() : platform::ToAnsi(whole);
        EXPECT_EQ(env.read(c.programParent + "/config.lan"), expected);
    }
}

TEST_F(LanSettings, SixFieldsKeepTheCommandLineValuesAndAnEmptyPortBecomes3306)
{
    // Six fields leave out password and port. The password set beforehand stays, while the missing
    // port becomes 3306. "Qor" in mixed case is still replaced by "root".
    write("YavForm,A,Qor,server1," + data + ",1\r\n");
    shell::DatabasePassword = "fromCmd";
    shell::ReadLanSetting("YavForm");
    EXPECT_EQ(shell::DatabasePassword, "fromCmd");
    EXPECT_EQ(shell::ServerPort, "3306");
    EXPECT_EQ(shell::DatabaseUser, "root");
    EXPECT_EQ(shell::ServerName, "SERVER1");
}

TEST_F(LanSettings, AUserThatOnlyBeginsWithQorStays)
{
    // The user name must match as a whole: replacing every name that starts with "qor" would
    // change this one too.
    write("YavForm,A,qorx,localhost," + data + ",1,,1\r\n");
    shell::ReadLanSetting("YavForm");
    EXPECT_EQ(shell::DatabaseUser, "qorx");
}

TEST_F(LanSettings, MissingKeyAppendsTheDefaultLineOnALineOfItsOwn)
{
    const QString other = "Other,X,u,s," + data + ",1";
    // The sole line belongs to another key, so the search finds nothing and the default line has
    // to be added and then used.
    write(other);  // no line end after the last line
    shell::ReadLanSetting("YavForm");
    const QString def = "YavForm,VANTORIX,qor,localhost," + env.programFolder() + ",1,,3306";
    EXPECT_EQ(read(), other + "\r\n" + def + "\r\n");
    EXPECT_EQ(shell::DatabaseName, "VANTORIX");
    EXPECT_EQ(shell::DataPath, env.programFolder());
}

// The disk fills up while the default line is added: the file stays as it was
// (no piece of a line), and the log names the file and the reason.
TEST_F(LanSettings, AFullDiskLeavesTheFileAsItWas)
{
    QString before;
    // The limit below must cut the default line and still let the log through. Thirty lines make
    // the file, and with it the limit, larger than the log that has to be written in the same
    // block.
    for (int i = 0; i < 30; ++i) before += "Other" + QString::number(i) + ",X,u,s," + data + ",1\r\n";
    write(before);
    platform::Locations::SetErrorLogPath(env.path("vx.log"));
    {
        // Twenty bytes more than the present content: the default line alone needs more, as
        // "YavForm,VANTORIX,qor," already takes 21. Writing in place would therefore leave a cut
        // line at the end of the file.
        FileSizeLimit full(static_cast<rlim_t>(before.toUtf8().size() + 20));
        shell::ReadLanSetting("YavForm");
    }
    EXPECT_EQ(read().toStdString(), before.toStdString());
    const QString log = QString::fromLatin1(env.read("vx.log"));
    EXPECT_TRUE(log.contains("Path/File access error: Cannot write " + lan() + ": File too large.")) << log.toStdString();
    // The values of a default line that could not be stored are not used, and the call returns
    // without ending the program.
    EXPECT_EQ(shell::DatabaseName, "");
}

namespace {
QStringList& warnings()
{
    // A Qt message handler is a plain function that gets no object of the caller, so the collected
    // texts need a place that both it and the test can reach. The list lasts for the whole run and
    // must be cleared before use.
    static QStringList w;
    return w;
}
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg) warnings() << text;
}
}  // namespace

// A failure whose log cannot be written whole keeps the earlier log (never a
// piece of the new one) and says so on the standard error, as nothing is
// shown during the start-up.
TEST_F(LanSettings, ALogThatDoesNotFitKeepsTheEarlierOneAndIsToldOnStandardError)
{
    const QByteArray earlier = "LAN SETTING\r\nan earlier failure\r\nDATABASE :A SERVER :B10:00:00\r\nYavForm\r\n";
    env.write("vx.log", earlier);
    write("a,b,c,d,e\r\n");
    FakeDialogs dialogs;
    warnings().clear();
    // The handler holds for the whole process, so the former one is kept and put back after the
    // block. EXPECT_THROW catches the exception, so the line that restores it is reached.
    const QtMessageHandler former = qInstallMessageHandler(keepWarning);
    {
        // "LAN SETTING" with its line end takes 13 bytes, so a new log would break off three bytes
        // into the second line. The limit has to end with the block, before the results are
        // checked.
        FileSizeLimit full(16);
        EXPECT_THROW(shell::ReadLanSetting("YavForm"), shell::ProgramEnd);  // the faulty line still ends the start
    }
    qInstallMessageHandler(former);
    EXPECT_EQ(env.read("vx.log"), earlier);
    // Looks for leftovers as well: the pattern allows for text before and after the name, and
    // hidden files are included, so a temporary file named after the log would show up.
    EXPECT_EQ(QDir(env.root()).entryList({"*vx.log*"}, QDir::Files | QDir::Hidden), QStringList{"vx.log"});
    EXPECT_EQ(warnings(), QStringList{"Cannot write " + env.errorLog() + ": File too large."});
}

TEST_F(LanSettings, NoFileCreatesItWithTheDefaultLineAlone)
{
    FakeDialogs dialogs;
    shell::ReadLanSetting("YavForm");
    EXPECT_EQ(read(), "YavForm,VANTORIX,qor,localhost," + env.programFolder() + ",1,,3306\r\n");
    EXPECT_EQ(shell::ServerName, "LOCALHOST");
    EXPECT_EQ(shell::DatabaseUser, "root");
    EXPECT_EQ(shell::DatabasePassword, "");
    EXPECT_EQ(shell::ServerPort, "3306");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(LanSettings, FindsTheFileWithoutRegardToCase)
{
    // Only the spelling in capitals exists. The last check makes sure that no second file in lower
    // case was created beside it, which a search by exact name would have caused.
    env.write("CONFIG.LAN", ("YavForm,Upper,qor,localhost," + data + ",1,,1\r\n").toUtf8());
    shell::ReadLanSetting("YavForm");
    EXPECT_EQ(shell::DatabaseName, "Upper");
    EXPECT_FALSE(QFile::exists(lan()));
}

TEST_F(LanSettings, MissingValuesEndTheProgramWithTheFirstMissingName)
{
    // The first row lacks server, database and data folder at once, and only the server is
    // reported: one box names one missing value. The other rows each lack a single value.
    struct Case { QString text; QString message; } cases[] = {
        {"YavForm,,qor,,,1", "Server Not Found. Please Check LAN Setting"},
        {"YavForm,,qor,s," + data + ",1", "Database Not Found. Please Check LAN Setting"},
        {"YavForm,d,qor,s,,1", "Data Path Not Found. Please Check LAN Setting"},
    };
    platform::SetAppTitle("Yav Form");
    for (const auto& c : cases) {
        write(c.text + "\r\n");
        FakeDialogs dialogs;
        EXPECT_THROW(shell::ReadLanSetting("YavForm"), shell::ProgramEnd) << c.text.toStdString();
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt, c.message);
        EXPECT_EQ(dialogs.boxes[0].style, platform::vbCritical);
        EXPECT_EQ(dialogs.boxes[0].title, "Yav Form");
        // A missing value is told in the box alone, whereas a line with a wrong number of fields
        // also goes into the log.
        EXPECT_FALSE(QFile::exists(env.errorLog()));
    }
}

TEST_F(LanSettings, AMissingDataFolderEndsTheProgram)
{
    // All needed values are given, so the check of the folder itself is reached. The message shows
    // the server in upper case, as it was stored, not as it was typed.
    write("YavForm,Db1,qor,localhost,/no/such/folder,1\r\n");
    FakeDialogs dialogs;
    EXPECT_THROW(shell::ReadLanSetting("YavForm"), shell::ProgramEnd);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, "Server : LOCALHOST\r\nDatabase : Db1\r\n\r\nPath /no/such/folder not found. "
                                       "Please Check LAN Setting\r\n\r\n");
    EXPECT_EQ(dialogs.boxes[0].style, platform::vbCritical);
}

TEST_F(LanSettings, AnUnsafeDatabaseNameIsRefusedIntoTheLog)
{
    // The semicolon would let the name carry a second statement into the SQL text. As nothing
    // answers on port 1, the log shows the refusal only if the name is checked before a connection
    // is tried. The failure is logged and the program goes on.
    write("YavForm,x;drop database mysql,qor,localhost," + data + ",1,pw1,1\r\n");
    FakeDialogs dialogs;
    shell::ReadLanSetting("YavForm");
    EXPECT_TRUE(dialogs.boxes.empty());
    const QString log = QString::fromLatin1(env.read("vx.log"));
    EXPECT_TRUE(log.contains("Invalid database name")) << log.toStdString();
}

TEST_F(LanSettings, TheLogLineEndsWithTheTimeInTheSystemsFormat)
{
    // A line of two fields is the shortest way to a log entry. Such a fault leaves the globals
    // alone, so the names set below appear in the log line.
    write("a,b\r\n");
    shell::DatabaseName = "D";
    shell::ServerName = "S";
    // The exact moment of logging is unknown. Taking the time before and after the call gives two
    // candidates, so a change of second in between does no harm.
    const QTime before = QTime::currentTime();
    FakeDialogs dialogs;
    EXPECT_THROW(shell::ReadLanSetting("YavForm"), shell::ProgramEnd);
    const QTime after = QTime::currentTime();
    const QStringList lines = QString::fromLatin1(env.read("vx.log")).split("\r\n");
    // The time is in the third line, so at least three must exist before it is indexed.
    ASSERT_GE(lines.size(), 3);
    ASSERT_TRUE(lines[2].startsWith("DATABASE :D SERVER :S")) << lines[2].toStdString();
    const QString time = lines[2].mid(QString("DATABASE :D SERVER :S").size());
    // The system's long format, whose time zone (when it has one) is left out.
    bool matches = false;
    // The logged text must be the start of the full format and end at a blank or at its end. With
    // "10:00:00 CET" the text "10:00:00" passes, while "10:00:0" does not, because the next
    // character is a digit.
    for (const QTime& t : {before, after}) {
        const QString full = QLocale::system().toString(t, QLocale::LongFormat);
        matches = matches || (!time.isEmpty() && full.startsWith(time) &&
                              (full.size() == time.size() || full[time.size()] == u' '));
    }
    EXPECT_TRUE(matches) << time.toStdString();
}

// Files and folders that the step cannot read or write: the failure goes to the
// log, the file is left as it was, and nothing is shown.
TEST_F(LanSettings, UnreadableOrUnwritableFilesAreLoggedAndLeftAlone)
{
    // Each row pairs a file mode with a folder mode, as both decide the outcome: reading needs the
    // file's permission, while adding a line also needs the folder's, because a new file is made
    // there. The %1 stands for the data folder, known only at run time.
    struct Case {
        const char* name;
        const char* contents;  // nullptr: no config.lan
        mode_t fileMode, folderMode;
        const char* logged;    // nullptr: no file failure
        const char* database;
    } cases[] = {
        {"no file in a read-only folder", nullptr, 0, 0555, "Path/File access error", ""},
        {"unreadable file", "YavForm,A,qor,localhost,%1,1\r\n", 0, 0755, "Permission denied", ""},
        {"read-only file without the key", "Other,A,qor,localhost,%1,1\r\n", 0444, 0755, "Permission denied", ""},
        // the file is replaced through a temporary file beside it, which the folder refuses
        {"writable file in a read-only folder", "Other,A,qor,localhost,%1,1\r\n", 0666, 0555, "Path/File access error", ""},
    };
    for (const auto& c : cases) {
        shell::ResetGlobals();
        // Removes the file of the round before, whose mode could block the next write and whose
        // presence would spoil the case without a file.
        QFile::remove(lan());
        const QString logFolder = env.path("log");
        QDir().mkpath(logFolder);
        // The log gets a folder that is open to everyone, since the ordinary user must be able to
        // write it even when the main folder is read-only.
        SetMode(logFolder, 0777);
        QFile::remove(logFolder + "/vx.log");
        platform::Locations::SetErrorLogPath(logFolder + "/vx.log");
        const QString before = c.contents ? QString(c.contents).arg(data) : QString();
        if (c.contents) {
            write(before);
            SetMode(lan(), c.fileMode);
        }
        // The folder is closed only after the file has been written and given its mode. Program
        // and data folder stay passable, so the failure comes from config.lan and its folder
        // alone.
        SetMode(env.root(), c.folderMode);
        SetMode(env.programFolder(), 0755);
        SetMode(data, 0755);
        FakeDialogs dialogs;
        {
            // Only the call under test runs with reduced rights. The block gives them back before
            // the folder's mode is restored and the results are read.
            AsOrdinaryUser user;
            shell::ReadLanSetting("YavForm");
        }
        SetMode(env.root(), 0755);
        EXPECT_TRUE(dialogs.boxes.empty()) << c.name;
        EXPECT_EQ(shell::DatabaseName.toStdString(), c.database) << c.name;
        const QString log = QString::fromLatin1(env.read("log/vx.log"));
        if (c.logged) {
            EXPECT_TRUE(log.startsWith("LAN SETTING\r\n")) << c.name;
            EXPECT_TRUE(log.contains(c.logged)) << c.name << ": " << log.toStdString();
            EXPECT_EQ(QFile::exists(lan()), c.contents != nullptr) << c.name;
            if (c.contents) {
                // The file may have mode 0, so it is made readable before its content is compared.
                SetMode(lan(), 0644);
                EXPECT_EQ(read().toStdString(), before.toStdString()) << c.name;
            }
        } else {
            EXPECT_EQ(read().toStdString(), (before + shell::DefaultLanLine("YavForm") + "\r\n").toStdString()) << c.name;
        }
    }
}

// Takes the test server, the administrator's connection and the environment from DbTest; here env
// is a pointer, so it is used with an arrow.
class LanSettingsOnServer : public DbTest {};

TEST_F(LanSettingsOnServer, CreatesTheDataAndUtilityDatabases)
{
    // A name derived from this test's own database keeps the one created here apart from it, and
    // it is dropped at the end.
    const QString name = database + "_lan";
    const QString data = env->path("data");
    QDir().mkpath(data);
    env->write("config.lan", QString("YavForm,%1,root,%2,%3,1,,%4\r\n")
                                 .arg(name, TestServer::host(), data, TestServer::port()).toUtf8());
    // A server whose default is latin1 (a shared one may be): the databases are utf8mb4 all the same.
    const QString serverDefault = Scalar("select @@global.character_set_server");
    // This changes the default of the whole server, so the old value is read first and put back
    // right after the call, before an expectation is checked. A database created without an
    // explicit character set would now come out as latin1.
    Admin("set global character_set_server = latin1");
    shell::ReadLanSetting("YavForm");
    Admin(QString("set global character_set_server = %1").arg(serverDefault));
    EXPECT_FALSE(QFile::exists(env->errorLog())) << env->read("vx.log").toStdString();
    EXPECT_EQ(Scalar(QString("select count(*) from information_schema.schemata where schema_name in ('%1', 'YavUtility')")
                         .arg(name)),
              "2");
    EXPECT_EQ(Scalar(QString("select default_character_set_name from information_schema.schemata where schema_name = '%1'")
                         .arg(name)),
              "utf8mb4");
    Admin(QString("drop database `%1`").arg(name));
}

TEST_F(LanSettingsOnServer, AFailedConnectionIsLoggedWithoutThePassword)
{
    const QString data = env->path("data");
    QDir().mkpath(data);
    // The user "nobody" makes the login fail on a server that does answer. The password is an
    // unusual word, so finding it in the log could be no coincidence.
    env->write("config.lan",
               QString("YavForm,d1,nobody,%1,%2,1,Hidden77,%3\r\n").arg(TestServer::host(), data, TestServer::port()).toUtf8());
    FakeDialogs dialogs;
    shell::ReadLanSetting("YavForm");
    EXPECT_TRUE(dialogs.boxes.empty());
    const QString log = QString::fromLatin1(env->read("vx.log"));
    const QStringList lines = log.split("\r\n");
    // Four lines that each end in a line break split into five parts, the last of them empty.
    ASSERT_EQ(lines.size(), 5) << log.toStdString();
    EXPECT_EQ(lines[0], "LAN SETTING");
    EXPECT_TRUE(lines[1].contains("nobody")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("DATABASE :d1 SERVER :" + TestServer::host().toUpper())) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Microsoft OLE DB Provider for ODBC Drivers");
    EXPECT_FALSE(log.contains("Hidden77"));
    // Shows that the password really was read from the line; otherwise its absence from the log
    // would prove nothing.
    EXPECT_EQ(shell::DatabasePassword, "Hidden77");
}

// --- registry -------------------------------------------------------------

TEST(RegistryPath, SplitsRootAndSubKey)
{
    // A known root is cut off and given as its handle. A root in lower case, a path ending in a
    // backslash and a path without a root all stay whole with handle 0. An unknown name that
    // begins with HKEY_ also gives 0 but is still cut off, leaving "x".
    struct Case { QString in; uint32_t root; QString rest; } cases[] = {
        {"HKEY_CURRENT_USER\\Software\\Qor", 0x80000001u, "Software\\Qor"},
        {"HKEY_CURRENT_USER", 0x80000001u, ""},
        {"hkey_current_user\\Software", 0, "hkey_current_user\\Software"},
        {"HKEY_LOCAL_MACHINE\\Software\\", 0, "HKEY_LOCAL_MACHINE\\Software\\"},
        {"HKEY_NOPE\\x", 0, "x"},
        {"Software\\x", 0, "Software\\x"},
    };
    for (const auto& c : cases) {
        QString p = c.in;
        // The call changes both arguments. Starting from 99, which no row expects, shows that a 0
        // was set by the call and not left over.
        uint32_t root = 99;
        shell::SplitRegPath(p, root);
        EXPECT_EQ(root, c.root) << c.in.toStdString();
        EXPECT_EQ(p, c.rest) << c.in.toStdString();
    }
    EXPECT_EQ(shell::RootKeyHandle("HKEY_DYN_DATA"), 0x80000006u);
    EXPECT_EQ(shell::RootKeyHandle("HKEY_CLASSES_ROOT"), 0x80000000u);
    EXPECT_EQ(shell::RootKeyHandle("Hkey_Users"), 0u);
}

TEST(RegistryValues, WriteNeedsAnExistingKeyAndReadTrimsBlanks)
{
    TestEnv env;
    const QString key = "HKEY_CURRENT_USER\\Software\\Qor\\Test";
    // The key does not exist yet. Writing a value does not create it but sets RegResult to an
    // error, and the read that follows gives an empty text.
    shell::RegWriteString(key, "Name", "lost");
    EXPECT_NE(shell::RegResult, 0);
    EXPECT_EQ(shell::RegReadString(key, "Name"), "");
    platform::registry::RegCreateKey(platform::registry::HKEY_CURRENT_USER, "Software\\Qor\\Test");
    shell::RegWriteString(key, "Name", "  padded value ");
    EXPECT_EQ(shell::RegResult, 0);
    EXPECT_EQ(shell::RegReadString(key, "Name"), "padded value");
    EXPECT_EQ(shell::RegReadString(key, "Other"), "");
    // Root names are matched with their case, so the same key in lower case is not found although
    // the value is there.
    EXPECT_EQ(shell::RegReadString("hkey_current_user\\Software\\Qor\\Test", "Name"), "");
    // At most 254 characters fit the buffer.
    shell::RegWriteString(key, "Long", QString(254, 'x'));
    EXPECT_EQ(shell::RegReadString(key, "Long").size(), 254);
    // One character more is not cut to 254: the value comes back empty.
    shell::RegWriteString(key, "TooLong", QString(255, 'x'));
    EXPECT_EQ(shell::RegReadString(key, "TooLong"), "");
}

// The disk fills up while a value is stored: the registry's one file stays
// whole with every earlier value, and RegResult tells that nothing was written.
TEST(RegistryValues, AFullDiskKeepsTheEarlierValues)
{
    TestEnv env;
    const QString key = "HKEY_CURRENT_USER\\Software\\Qor\\Test";
    platform::registry::RegCreateKey(platform::registry::HKEY_CURRENT_USER, "Software\\Qor\\Test");
    shell::RegWriteString(key, "Name", "kept");
    ASSERT_EQ(shell::RegResult, 0);
    // All values share this one file, so its bytes before the failed write are the measure for the
    // whole registry afterwards.
    const QByteArray before = env.read("settings/registry.json");
    ASSERT_FALSE(before.isEmpty());
    {
        // Ten spare bytes cannot hold a value of 200 characters, so the write must fail part of
        // the way. Without the block the limit would still hold during the checks.
        FileSizeLimit full(static_cast<rlim_t>(before.size() + 10));
        shell::RegWriteString(key, "Long", QString(200, 'x'));
    }
    EXPECT_EQ(shell::RegResult, platform::registry::ERROR_CANTWRITE);
    EXPECT_EQ(env.read("settings/registry.json"), before);
    // The folder must hold the registry file alone, hidden files counted, so a temporary file left
    // by the failed write would be noticed.
    EXPECT_EQ(QDir(env.path("settings")).entryList(QDir::Files | QDir::Hidden), QStringList{"registry.json"});
    EXPECT_EQ(shell::RegReadString(key, "Name"), "kept");
    EXPECT_EQ(shell::RegReadString(key, "Long"), "");
}
