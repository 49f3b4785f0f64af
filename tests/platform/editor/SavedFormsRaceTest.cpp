// Copies of the program on several computers change one client's saved forms
// at once: each copy is a process of its own here, with its own file handles,
// racing the others through the same folder.
#include "support/FakeDialogs.h"
#include "support/TestEnv.h"

#include "platform/Error.h"
#include "platform/editor/ClientFormSave.h"
#include "platform/editor/SavedFormsFolder.h"
#include "platform/editor/SavedFormsIndex.h"
#include "platform/os/Files.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QSysInfo>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::ClientFormSave;
using platform::SavedFormsFolder;

namespace {

QString Today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Starts `copies` processes that wait at one gate and run `work(copy)` at the
// same moment once it opens; each reports through its exit status (0: no
// failure). A copy that hangs is ended by its own alarm.
void RunCopies(int copies, const std::function<bool(int)>& work)
{
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int c = 0; c < copies; ++c) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(gate[1]);
            ::alarm(120);
            char byte;
            (void)!::read(gate[0], &byte, 1);  // returns when the gate closes
            const bool ok = work(c);
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);  // opens the gate for all of them at once
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "copy " << child << " status " << status;
    }
}

class SavedFormsRace : public ::testing::Test {
protected:
    TestEnv env;
    FakeDialogs dialogs;
    QString folder = env.path(QStringLiteral("data/SaveForm/C001"));

    void SetUp() override { SavedFormsFolder::SetTimings({}); }
    void TearDown() override { SavedFormsFolder::SetTimings({}); }

    ClientFormSave Form(const QString& name, const QByteArray& text) const
    {
        ClientFormSave s;
        s.folder = folder;
        s.name = name;
        s.category = QStringLiteral("Deeds");
        s.title = QStringLiteral("Yav Form");
        s.document = "{\\rtf1 " + text + "}";
        return s;
    }
    // The documents of the folder and every file beside them that is no form.
    QStringList Documents() const
    {
        return QDir(folder).entryList({QStringLiteral("*.qor")}, QDir::Files, QDir::Name);
    }
    QStringList Others() const
    {
        QStringList all = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& d : Documents()) all.removeAll(d);
        all.removeAll(QStringLiteral("List.txt"));
        return all;
    }
    // The form names of List.txt, in its order.
    QStringList Listed() const
    {
        QStringList names;
        for (const platform::SavedFormsLine& line : platform::ReadSavedFormsIndex(ReadFile(folder + "/List.txt")))
            names << line.fields[1];
        return names;
    }
};

}  // namespace

// Two copies save new forms for one client at the same moment, many rounds,
// back to back and a few milliseconds apart: every form is listed exactly
// once, every listed form is there with its own text, and nothing is left
// beside them.
TEST_F(SavedFormsRace, NewFormsSavedAtOnceAreEachListedOnce)
{
    constexpr int kRounds = 60;
    RunCopies(2, [&](int copy) {
        for (int r = 0; r < kRounds; ++r) {
            const QString name = QStringLiteral("Form %1-%2").arg(copy).arg(r);
            try {
                if (!platform::SaveClientForm(Form(name, name.toLatin1())).has_value()) return false;
            } catch (const platform::Error&) {
                return false;
            }
            if (r >= kRounds / 2) QThread::usleep(1000 * (r % 4));
        }
        return true;
    });
    QStringList listed = Listed();
    EXPECT_EQ(listed.size(), 2 * kRounds);
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), 2 * kRounds);
    EXPECT_EQ(Documents().size(), 2 * kRounds);
    for (const QString& name : listed)
        EXPECT_EQ(ReadFile(folder + u'/' + name + ".qor"), "{\\rtf1 " + name.toLatin1() + "}") << name.toStdString();
    EXPECT_EQ(Others(), QStringList());
    EXPECT_FALSE(QFile::exists(SavedFormsFolder::LockFile(folder)));
}

// Two copies each save, round after round, a form whose name the client has
// already and keep both: each gets a " (n)" name of its own, none writes over
// the other's document, and every one is listed once.
TEST_F(SavedFormsRace, KeepingBothAtOnceNeverSharesANumber)
{
    constexpr int kRounds = 25;
    platform::WriteFileWhole(folder + "/List.txt", "Deeds,Gift,01/01/2026\r\n");
    platform::WriteFileWhole(folder + "/Gift.qor", "{\\rtf1 first}");
    RunCopies(2, [&](int copy) {
        for (int r = 0; r < kRounds; ++r) {
            dialogs.answers = {platform::vbNo};
            const QByteArray text = "copy " + QByteArray::number(copy) + " round " + QByteArray::number(r);
            try {
                if (!platform::SaveClientForm(Form(QStringLiteral("Gift"), text)).has_value()) return false;
            } catch (const platform::Error&) {
                return false;
            }
            if (r % 2) QThread::usleep(1500);
        }
        return true;
    });
    const QStringList listed = Listed();
    ASSERT_EQ(listed.size(), 1 + 2 * kRounds);
    QSet<QByteArray> texts;
    for (const QString& name : listed) {
        const QByteArray bytes = ReadFile(folder + u'/' + name + ".qor");
        EXPECT_TRUE(bytes.startsWith("{\\rtf1 ")) << name.toStdString();
        texts.insert(bytes);
    }
    // 2 x kRounds saves and the first document, each in a document of its own
    EXPECT_EQ(texts.size(), 1 + 2 * kRounds);
    EXPECT_EQ(Documents().size(), 1 + 2 * kRounds);
    EXPECT_EQ(ReadFile(folder + "/Gift.qor"), "{\\rtf1 first}");
    EXPECT_EQ(Others(), QStringList());
}

namespace {

// A copy whose user leaves the question open until the test answers it:
// it says when it asks (a file), then waits for the answer (another file).
class SlowUser : public FakeDialogs {
public:
    QString asked, answer;
    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        if ((style & 0x7) == platform::vbYesNoCancel) {
            QFile(asked).open(QIODevice::WriteOnly);
            const QDeadlineTimer deadline(60000);
            while (!QFile::exists(answer) && !deadline.hasExpired()) QThread::msleep(2);
            QFile::remove(answer);
        }
        return FakeDialogs::MsgBox(prompt, style, title);
    }
};

}  // namespace

// One copy asks its user about a form of a taken name; while the question is
// open, another copy saves a new form and keeps both of that same name. The
// first answer then writes List.txt as it is at that moment (the other copy's
// lines stay), its No takes the next free number and says so, and a Yes to a
// document changed meanwhile asks again before anything is replaced.
TEST_F(SavedFormsRace, AQuestionLeftOpenWhileAnotherCopySaves)
{
    const QByteArray today = Today().toLatin1();
    const struct {
        const char* name;
        std::deque<int> answers;  // the slow copy's answers
        bool otherReplaces;       // the other copy answers Yes (else No)
        QStringList listed;
        const char* slowFile;     // where the slow copy's text ends up
        int questions;            // how often the slow copy is asked
    } cases[] = {
        {"No after the other kept both", {platform::vbNo}, false,
         {"Gift", "Other", "Gift (2)", "Gift (3)"}, "Gift (3).qor", 1},
        {"Yes after the other replaced it", {platform::vbYes, platform::vbYes}, true, {"Gift", "Other"}, "Gift.qor", 2},
        {"Yes, then Cancel, after the other replaced it", {platform::vbYes, platform::vbCancel}, true,
         {"Gift", "Other"}, nullptr, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        platform::WriteFileWhole(folder + "/List.txt", "Deeds,Gift,01/01/2026\r\n");
        platform::WriteFileWhole(folder + "/Gift.qor", "{\\rtf1 first}");
        const QString asked = env.path("asked"), answer = env.path("answer"), report = env.path("report");
        QFile::remove(asked);
        QFile::remove(report);
        const pid_t slow = fork();
        ASSERT_GE(slow, 0);
        if (slow == 0) {
            ::alarm(120);
            SlowUser user;
            user.asked = asked;
            user.answer = answer;
            user.answers = c.answers;
            QByteArray said;
            try {
                const std::optional<QString> saved = platform::SaveClientForm(Form(QStringLiteral("Gift"), "slow"));
                said = saved ? saved->toUtf8() : QByteArray("cancelled");
            } catch (const platform::Error& e) {
                said = "error " + e.description().toUtf8();
            }
            for (const auto& box : user.boxes) said += '\x1e' + box.prompt.toUtf8();
            platform::WriteFileWhole(report, said);
            _exit(0);
        }
        const QDeadlineTimer deadline(60000);
        while (!QFile::exists(asked) && !deadline.hasExpired()) QThread::msleep(2);
        ASSERT_TRUE(QFile::exists(asked));
        // Meanwhile, on the other computer:
        ASSERT_TRUE(platform::SaveClientForm(Form(QStringLiteral("Other"), "other")).has_value());
        dialogs.answers = {c.otherReplaces ? platform::vbYes : platform::vbNo};
        ASSERT_TRUE(platform::SaveClientForm(Form(QStringLiteral("Gift"), "other gift")).has_value());
        for (int q = 0; q < c.questions; ++q) {
            QFile::remove(asked);
            QFile(answer).open(QIODevice::WriteOnly);
            if (q + 1 < c.questions) {
                const QDeadlineTimer again(60000);
                while (!QFile::exists(asked) && !again.hasExpired()) QThread::msleep(2);
                ASSERT_TRUE(QFile::exists(asked)) << "not asked again";
            }
        }
        int status = 0;
        ASSERT_EQ(waitpid(slow, &status, 0), slow);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const QList<QByteArray> said = ReadFile(report).split('\x1e');
        EXPECT_EQ(Listed(), c.listed);
        if (c.slowFile) {
            EXPECT_EQ(said.value(0), c.slowFile);
            EXPECT_EQ(ReadFile(folder + u'/' + QLatin1String(c.slowFile)), "{\\rtf1 slow}");
        } else {
            EXPECT_EQ(said.value(0), "cancelled");
            EXPECT_EQ(ReadFile(folder + "/Gift.qor"), "{\\rtf1 other gift}");
        }
        EXPECT_EQ(said.size(), 1 + c.questions + (c.otherReplaces ? 0 : 1));
        for (int q = 0; q < c.questions; ++q) EXPECT_TRUE(said.value(1 + q).contains("already has a saved form \"Gift\""));
        if (!c.otherReplaces) {
            EXPECT_TRUE(said.value(1).contains("saving this one as \"Gift (2)\""));
            EXPECT_EQ(said.value(2), "The form has been saved as \"Gift (3)\", because \"Gift (2)\" was saved meanwhile "
                                     "on another computer.");
            EXPECT_EQ(ReadFile(folder + "/Gift (2).qor"), "{\\rtf1 other gift}");
            EXPECT_EQ(ReadFile(folder + "/Gift.qor"), "{\\rtf1 first}");
        }
        EXPECT_TRUE(ReadFile(folder + "/List.txt").contains("Deeds,Other," + today + "\r\n"));
        EXPECT_EQ(Others(), QStringList());
    }
}

// A lock whose holder is gone is taken over: one left by an ended process of
// this computer at once, one of another computer once it has stayed the same
// for the stale time. One held longer than the wait makes the copy give up
// after its bounded time and say who holds it; nothing is written then.
TEST_F(SavedFormsRace, StaleLocksAreTakenOverAndALiveOneIsNamed)
{
    SavedFormsFolder::SetTimings({6000, 1000, 5});
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const QString here = QSysInfo::machineHostName();
    const struct {
        const char* name;
        QByteArray holder;
        bool taken;
        int atLeastMs, atMostMs;
    } cases[] = {
        {"an ended process here", "computer=" + here.toUtf8() + "\r\nprocess=" + QByteArray::number(ended) +
                                      "\r\nsince=2027-01-03T10:00:00\r\ntoken=a\r\n", true, 0, 900},
        {"another computer, unchanged", "computer=OFFICE-PC2\r\nprocess=1\r\nsince=2027-01-03T10:00:00\r\ntoken=b\r\n",
         true, 980, 5000},
        {"an empty lock (its writer died at once)", "", true, 980, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        platform::WriteFileWhole(SavedFormsFolder::LockFile(folder), c.holder);
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(platform::SaveClientForm(Form(QStringLiteral("Form 1"), "one")).has_value());
        EXPECT_GE(t.elapsed(), c.atLeastMs);
        EXPECT_LE(t.elapsed(), c.atMostMs);
        EXPECT_EQ(ReadFile(folder + "/List.txt"), "Deeds,Form 1," + Today().toLatin1() + "\r\n");
        EXPECT_EQ(Others(), QStringList());
    }

    // Held by a live copy on another computer, for longer than this copy
    // waits: the save gives up after its time and says who holds it.
    SavedFormsFolder::SetTimings({800, 60000, 5});
    QDir(folder).removeRecursively();
    platform::WriteFileWhole(folder + "/List.txt", "Deeds,Form 1,01/01/2026\r\n");
    platform::WriteFileWhole(SavedFormsFolder::LockFile(folder),
                             "computer=OFFICE-PC2\r\nprocess=1\r\nsince=2027-01-03T10:15:30\r\ntoken=c\r\n");
    QElapsedTimer t;
    t.start();
    try {
        platform::SaveClientForm(Form(QStringLiteral("Form 2"), "two"));
        ADD_FAILURE() << "saved under a live lock";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.description(), "The saved forms of this client are in use by the program on OFFICE-PC2 since "
                                   "10:15:30. The form has not been saved. Please try again in a moment.");
    }
    EXPECT_GE(t.elapsed(), 800);
    EXPECT_TRUE(QFile::exists(SavedFormsFolder::LockFile(folder)));  // another's lock is never removed
    EXPECT_EQ(ReadFile(folder + "/List.txt"), "Deeds,Form 1,01/01/2026\r\n");
    EXPECT_EQ(Documents(), QStringList());
}

// A copy killed at any point of a save, the lock held: List.txt is whole (the
// earlier one or the new one, never a part), and the next save of any copy
// goes ahead at once and lists both forms.
TEST_F(SavedFormsRace, AKillMidSaveLeavesListTxtWholeAndTheLockToTheNext)
{
    QByteArray index;
    for (int i = 0; i < 2000; ++i) index += "Deeds,Form " + QByteArray::number(i) + ",01/01/2026\r\n";
    for (const char* file : {"Killed.qor", "List.txt"}) {
        for (int stage : {0, 1}) {
            SCOPED_TRACE(std::string(file) + " " + std::to_string(stage));
            QDir(folder).removeRecursively();
            platform::WriteFileWhole(folder + "/List.txt", index);
            static const char* killFile;
            static int killStage;
            killFile = file;
            killStage = stage;
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                platform::SetFileWriteHook([](const QString& path, int s) {
                    if (s == killStage && path.endsWith(u'/' + QString::fromLatin1(killFile))) raise(SIGKILL);
                });
                try {
                    platform::SaveClientForm(Form(QStringLiteral("Killed"), "killed"));
                } catch (...) {
                }
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            EXPECT_TRUE(QFile::exists(SavedFormsFolder::LockFile(folder)));
            const QByteArray after = ReadFile(folder + "/List.txt");
            const QByteArray killedLine = "Deeds,Killed," + Today().toLatin1() + "\r\n";
            const bool lineIn = QLatin1String(file) == QLatin1String("List.txt") && stage == 1;
            EXPECT_EQ(after, lineIn ? index + killedLine : index);

            QElapsedTimer t;
            t.start();
            ASSERT_TRUE(platform::SaveClientForm(Form(QStringLiteral("Next"), "next")).has_value());
            EXPECT_LT(t.elapsed(), 2000);
            EXPECT_TRUE(ReadFile(folder + "/List.txt").endsWith("Deeds,Next," + Today().toLatin1() + "\r\n"));
            EXPECT_FALSE(QFile::exists(SavedFormsFolder::LockFile(folder)));
            // a document that got in place keeps its text; none is half written
            const bool documentIn = !(QLatin1String(file) == QLatin1String("Killed.qor") && stage == 0);
            EXPECT_EQ(ReadFile(folder + "/Killed.qor"), documentIn ? QByteArray("{\\rtf1 killed}") : QByteArray("<missing>"));
        }
    }
}
