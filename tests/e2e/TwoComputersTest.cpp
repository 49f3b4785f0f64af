// Two copies of the program, each on its own desktop (an X server and a
// window manager of its own, a home of its own, so neither hands over to the
// other), on one database server and one data folder, as two computers of
// one office: the question about a second saved form of one name left open on
// one while the other saves.
#include "platform/client/ClientTables.h"
#include "platform/editor/SavedFormsIndex.h"
#include "shell/ClientFields.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "support/TestEnv.h"
#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One computer: its desktop, its window manager, its copy of the program.
struct Computer {
    XServer x;
    QProcess wm, program;
    QProcessEnvironment e;
    QString app;
    ~Computer()
    {
        StopProcess(program, 15000);
        StopProcess(wm);
    }
    QByteArray run(const QStringList& args) { return RunTool("xdotool", args, e); }
    void key(const char* keys) { run({"key", "--clearmodifiers", QString::fromLatin1(keys)}); }
    // The id of a shown window whose name matches `pattern`, or 0.
    qulonglong window(const QString& pattern, int ms = 60000)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            const QByteArray ids = run({"search", "--onlyvisible", "--name", pattern});
            if (!ids.trimmed().isEmpty()) return ids.trimmed().split('\n').last().toULongLong();
            QThread::msleep(100);
        }
        return 0;
    }
    std::string output() { return QString::fromLocal8Bit(program.readAll()).toStdString(); }
};

class TwoComputers : public DbTest {
protected:
    QString build = QStringLiteral(YAV_BUILD_DIR);
    QString data, artifacts;

    void prepare(Computer& c, const QString& name)
    {
        c.app = env->path(name + "/app");
        ASSERT_TRUE(InstallProgram(build, c.app));
        env->write(name + "/config.lan", LanLine(database, TestServer::host(), data, TestServer::port()));
        // a home of its own: the single-instance socket lies in its runtime folder
        QString why;
        ASSERT_TRUE(StartDesktop(c.x, c.wm, c.e, env->path(name + "/home"), &why)) << why.toStdString();
        ASSERT_TRUE(StartProgram(c.program, c.e, c.app + "/yavform")) << c.program.errorString().toStdString();
    }
    void shot(Computer& c, const QString& name) { RunTool(build + "/bin/xshot", {artifacts + "/" + name + ".png"}, c.e); }

    // Double-clicks at x, y until a window of that name shows: each click is
    // given its time, so that a late one is not followed by a second.
    bool doubleClickUntil(Computer& c, int x, int y, const QString& window)
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            c.run({"mousemove", QString::number(x), QString::number(y), "click", "--repeat", "2", "--delay", "80", "1"});
            if (c.window(window, 25000) != 0) return true;
        }
        return false;
    }

    // Filled Forms, the client picked with a double-click (the client has no
    // saved form yet, so the forms window opens for him).
    void pickClient(Computer& c, const char* which)
    {
        if (c.window("^Form Manager$", 180000) == 0) {
            shot(c, QStringLiteral("two-computers-no-main-window-%1").arg(QLatin1String(which)));
            FAIL() << "no main window on " << which << ": " << c.output();
        }
        QThread::msleep(500);
        c.key("ctrl+f");
        ASSERT_NE(c.window("^Form Manager - \\[Filled Forms\\]$", 30000), 0u) << "Ctrl+F opened no client list";
        QThread::msleep(800);
        // the first client; a loaded machine may not have taken the first double-click yet
        ASSERT_TRUE(doubleClickUntil(c, 200, 289, "^Form Manager - \\[Modify Form\\]$"))
            << "the pick opened no forms window on " << which;
        QThread::msleep(800);
    }
    // The second form of the first category (one with its own template) opened
    // filled in the editor.
    void fillForm(Computer& c, const char* which)
    {
        const bool shown = doubleClickUntil(c, 670, 322, "^Qor Word Editor - ");
        if (!shown) shot(c, QStringLiteral("two-computers-no-editor-%1").arg(QString::fromLatin1(which).left(3)));
        ASSERT_TRUE(shown) << "no editor on " << which;
        QThread::msleep(800);
    }
    // Closes the editor (its document saved) and waits until it is gone.
    void closeEditor(Computer& c)
    {
        c.key("ctrl+w");
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && !c.run({"search", "--onlyvisible", "--name", "^Qor Word Editor - "}).trimmed().isEmpty())
            QThread::msleep(100);
        QThread::msleep(500);
    }

    QStringList listed() const
    {
        QFile f(data + "/SaveForm/C001/List.txt");
        QStringList names;
        if (!f.open(QIODevice::ReadOnly)) return names;
        for (const platform::SavedFormsLine& line : platform::ReadSavedFormsIndex(f.readAll())) names << line.fields[1];
        return names;
    }
    bool waitForLines(int n, int ms = 30000) const
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (listed().size() >= n) return true;
            QThread::msleep(100);
        }
        return false;
    }
};

}  // namespace

TEST_F(TwoComputers, AQuestionLeftOpenOnOneWhileTheOtherSaves)
{
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) << tool << " is not installed";
    artifacts = ArtifactsFolder(build);
    data = env->path("data");
    QProcess gen;
    gen.start(build + "/bin/yavsample", {"--force", data});
    ASSERT_TRUE(gen.waitForFinished(180000) && gen.exitCode() == 0) << gen.readAllStandardError().toStdString();
    platform::client::CreateClientTables(shell::ObjConnection());
    QString bound = QStringLiteral("?");
    shell::ObjConnection().execute(QStringLiteral("insert into listemp (cCodeNo, cName) values ('C001', %1)")
                                       .arg(shell::EncodeFieldExpr(bound, QStringLiteral("False"))),
                                   {QStringLiteral("Kiran")});

    Computer one, two;
    // One after the other: two starts at the same moment race through the
    // catalogue's start-up check, which is not what this test is about.
    ASSERT_NO_FATAL_FAILURE(prepare(one, "one"));
    ASSERT_NO_FATAL_FAILURE(pickClient(one, "one"));
    ASSERT_NO_FATAL_FAILURE(prepare(two, "two"));
    ASSERT_NO_FATAL_FAILURE(pickClient(two, "two"));
    ASSERT_NO_FATAL_FAILURE(fillForm(one, "one"));
    ASSERT_NO_FATAL_FAILURE(fillForm(two, "two"));

    // The second computer saves the form first.
    two.key("ctrl+s");
    ASSERT_TRUE(waitForLines(1)) << two.output();
    const QString form = listed().value(0);
    ASSERT_FALSE(form.isEmpty());
    // The first one saves it too: asked, and the question is left open.
    one.key("ctrl+s");
    ASSERT_NE(one.window("^Yav Form$", 30000), 0u) << "no question on the first computer";
    QThread::msleep(500);
    shot(one, "two-computers-question");
    // Meanwhile the second computer fills the form again and keeps both: it
    // takes the " (2)" that the open question offers.
    closeEditor(two);
    ASSERT_NO_FATAL_FAILURE(fillForm(two, "two, again"));
    two.key("ctrl+s");
    ASSERT_NE(two.window("^Yav Form$", 30000), 0u) << "no question on the second computer";
    QThread::msleep(500);
    two.key("alt+n");
    ASSERT_TRUE(waitForLines(2));
    EXPECT_EQ(listed(), QStringList({form, form + " (2)"}));
    // The first computer's No: the next free name, and a word about it.
    one.key("alt+n");
    ASSERT_TRUE(waitForLines(3));
    EXPECT_EQ(listed(), QStringList({form, form + " (2)", form + " (3)"}));
    for (const QString& f : {form, form + " (2)", form + " (3)"})
        EXPECT_TRUE(QFile::exists(data + "/SaveForm/C001/" + f + ".qor")) << f.toStdString();
    EXPECT_EQ(QDir(data + "/SaveForm/C001").entryList(QDir::Files).size(), 4);
    EXPECT_NE(one.window("^Yav Form$", 30000), 0u) << "no word about the name it was saved under";
    QThread::msleep(500);
    shot(one, "two-computers-saved-as");
    EXPECT_EQ(one.program.state(), QProcess::Running) << one.output();
    EXPECT_EQ(two.program.state(), QProcess::Running) << two.output();
    EXPECT_FALSE(QFile::exists(data + "/SaveForm/C001/List.txt.lock"));
}
