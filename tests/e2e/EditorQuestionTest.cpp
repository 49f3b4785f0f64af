// The editor's question as a user meets it: the real program under an X
// server with a window manager, a form filled for a client and typed into,
// then a second fill from the forms window still open behind the editor.
#include "platform/client/ClientTables.h"
#include "shell/ClientFields.h"
#include "shell/Globals.h"
#include "support/TestEnv.h"
#include "XSession.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace {

// A grid's current row (the selection colour &H00FFC0C0 of the common look):
// the middle of the widest run of it on the screen inside `area`, the
// rightmost run when several grids show one.
std::optional<QPoint> SelectedRow(const QImage& screen, const QRect& area, bool rightmost)
{
    const QColor sel(192, 192, 255);
    std::optional<QPoint> best;
    int bestX = -1, bestWidth = 0;
    for (int y = std::max(0, area.top()); y < std::min(screen.height(), area.bottom()); y += 2) {
        int run = 0;
        for (int x = std::max(0, area.left()); x <= std::min(screen.width(), area.right() + 1); ++x) {
            const bool on = x < std::min(screen.width(), area.right() + 1) && QColor(screen.pixel(x, y)) == sel;
            if (on) {
                ++run;
                continue;
            }
            if (run > 40) {
                const int start = x - run;
                if ((rightmost && start > bestX + 20) || (!rightmost && run > bestWidth)) {
                    bestX = start;
                    bestWidth = run;
                    best = QPoint(start + std::min(run / 2, 60), y);
                }
            }
            run = 0;
        }
    }
    return best;
}

}  // namespace

class EditorUnderOpenbox : public DbTest {
protected:
    QString build = QStringLiteral(YAV_BUILD_DIR);
    XServer x;
    QProcessEnvironment e;
    QProcess wm, program;
    StopAtEnd stopProgram{program}, stopWm{wm};
    QString artifacts, data;

    void SetUp() override
    {
        DbTest::SetUp();
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) << tool << " is not installed";
        const QString app = env->path("prog/app");
        ASSERT_TRUE(InstallProgram(build, app));
        data = env->path("data");
        QProcess gen;
        gen.start(build + "/bin/yavsample", {data});
        ASSERT_TRUE(gen.waitForFinished(120000) && gen.exitCode() == 0) << gen.readAllStandardError().toStdString();
        env->write("prog/config.lan", LanLine(database, TestServer::host(), data, TestServer::port()));
        // One client, in the suite's client tables.
        platform::client::CreateClientTables(shell::ObjConnection());
        shell::ObjConnection().execute("insert into listfill (cType, cCode, cName) values ('Status', '01', 'Individual')");
        QString q = QStringLiteral("?");
        shell::ObjConnection().execute(QStringLiteral("insert into listemp (cCodeNo, cName, cStatus) values (?, %1, ?)")
                                           .arg(shell::EncodeFieldExpr(q, QStringLiteral("False"))),
                                       {QStringLiteral("C001"), QStringLiteral("Asha"), QStringLiteral("01")});

        QString why;
        ASSERT_TRUE(StartDesktop(x, wm, e, env->path("home"), &why, QStringLiteral("1024x768x24"))) << why.toStdString();
        artifacts = ArtifactsFolder(build);
        ASSERT_TRUE(StartProgram(program, e, app + "/yavform")) << program.errorString().toStdString();
    }

    std::string output() { return QString::fromLocal8Bit(program.readAll()).toStdString(); }
    // The shown windows whose name matches, newest last.
    QList<qulonglong> windows(const QString& pattern)
    {
        QList<qulonglong> ids;
        for (const QByteArray& id : RunTool("xdotool", {"search", "--onlyvisible", "--name", pattern}, e).split('\n'))
            if (!id.trimmed().isEmpty()) ids << id.trimmed().toULongLong();
        return ids;
    }
    qulonglong waitForWindow(const QString& pattern, int ms, qulonglong other = 0)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            for (qulonglong id : windows(pattern))
                if (id != other) return id;
            QThread::msleep(100);
        }
        return 0;
    }
    QImage shot(const QString& name) { return Screenshot(build, artifacts, name, e); }
    // Waits for a grid's current row on the screen.
    std::optional<QPoint> waitForSelectedRow(const char* name, const QRect& area, bool rightmost, int ms = 30000)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (auto at = SelectedRow(shot(QString::fromLatin1(name)), area, rightmost)) return at;
            QThread::msleep(200);
        }
        return std::nullopt;
    }
    // Waits for a condition on the screen's picture.
    bool waitForScreen(const char* name, const std::function<bool(const QImage&)>& holds, int ms = 20000)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (holds(shot(QString::fromLatin1(name)))) return true;
            QThread::msleep(150);
        }
        return false;
    }
    // Waits until two pictures in a row are the same: everything painted.
    QImage settledShot(const QString& name, int ms = 10000)
    {
        QImage last = shot(name);
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QThread::msleep(150);
            const QImage now = shot(name);
            if (now == last) return now;
            last = now;
        }
        return last;
    }
    bool waitForActive(qulonglong id, int ms = 20000)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (RunTool("xdotool", {"getactivewindow"}, e).trimmed().toULongLong() == id) return true;
            QThread::msleep(100);
        }
        return false;
    }
    bool waitForTop(qulonglong id, int top, int ms = 20000)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            const QByteArray g = RunTool("xwininfo", {"-id", QString::number(id)}, e);
            const auto m = QRegularExpression(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")).match(QString::fromLatin1(g));
            if (m.hasMatch() && std::abs(m.captured(1).toInt() - top) < 60) return true;
            QThread::msleep(100);
        }
        return false;
    }
    void doubleClick(QPoint at)
    {
        RunTool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat", "2",
                            "--delay", "80", "1"},
                e);
    }
    void key(const char* keys) { RunTool("xdotool", {"key", "--clearmodifiers", QString::fromLatin1(keys)}, e); }
    // The client's saved documents with their bytes.
    QMap<QString, QByteArray> saved()
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(data + "/SaveForm/C001", QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) out.insert(QFileInfo(path).fileName(), f.readAll());
        }
        return out;
    }
};

TEST_F(EditorUnderOpenbox, ASecondFillAsksAboutTheTypedTextAndCancelKeepsIt)
{
    const qulonglong main = waitForWindow("^Form Manager$", 180000);
    ASSERT_NE(main, 0u) << output();
    ASSERT_TRUE(waitForActive(main));
    // Filled Forms, the client's row double-clicked.
    key("ctrl+f");
    ASSERT_NE(waitForWindow("^Form Manager - \\[Filled Forms\\]$", 30000), 0u) << output();
    const QRect screen(0, 0, 1024, 768);
    const auto client = waitForSelectedRow("e2e-client-list", screen, false);
    ASSERT_TRUE(client) << "the client list shows no current row";
    doubleClick(*client);
    // The forms window (titled with the client's status): F3 finds "SIMPLE
    // AFFIDAVIT" in the first category, whose template has field markers. The
    // found form takes the first row, where the current form was; the row
    // below it is then the grid's empty ground.
    ASSERT_NE(waitForWindow("^Form Manager - \\[Individual\\]$", 30000), 0u) << output();
    const auto form = waitForSelectedRow("e2e-forms-window", screen, true);
    ASSERT_TRUE(form) << "the forms window shows no current form";
    key("F3");
    const qulonglong search = waitForWindow("^Search$", 20000);
    ASSERT_NE(search, 0u) << "F3 did not ask for the keyword";
    ASSERT_TRUE(waitForActive(search));
    RunTool("xdotool", {"type", "--delay", "20", "SIMPLE"}, e);
    key("Return");
    ASSERT_TRUE(waitForScreen("e2e-forms-window-simple", [&](const QImage& s) {
        return QColor(s.pixel(form->x(), form->y() + 30)) != QColor(Qt::white);
    })) << "the keyword search listed more than one form";
    doubleClick(*form);
    const qulonglong editor = waitForWindow("^Qor Word Editor - .* - Yav Form$", 30000);
    ASSERT_NE(editor, 0u) << output();
    const QByteArray title = RunTool("xdotool", {"getwindowname", QString::number(editor)}, e).trimmed();
    ASSERT_TRUE(waitForActive(editor));
    RunTool("xdotool", {"type", "--delay", "20", "Typed under openbox. "}, e);

    // The editor moved aside, the same form double-clicked again in the forms
    // window behind it.
    RunTool("xdotool", {"windowsize", QString::number(editor), "480", "420"}, e);
    RunTool("xdotool", {"windowmove", QString::number(editor), "0", QString::number(form->y() + 80)}, e);
    ASSERT_TRUE(waitForTop(editor, form->y() + 80)) << "the editor did not move aside";
    doubleClick(*form);
    const qulonglong box =
        waitForWindow('^' + QRegularExpression::escape(QString::fromUtf8(title)) + '$', 20000, editor);
    ASSERT_NE(box, 0u) << "no question came; " << output();
    const QImage question = settledShot(QStringLiteral("editor-second-fill-question-1024x768"));
    ASSERT_EQ(question.size(), QSize(1024, 768));
    // Cancel: the box goes, the editor keeps the typed text and the first fill.
    key("Escape");
    const QString named = '^' + QRegularExpression::escape(QString::fromUtf8(title)) + '$';
    const QDeadlineTimer gone(10000);
    while (!gone.hasExpired() && windows(named).contains(box)) QThread::msleep(100);
    EXPECT_FALSE(windows(named).contains(box));
    EXPECT_EQ(RunTool("xdotool", {"getwindowname", QString::number(editor)}, e).trimmed(), title);
    // Saved now, what the editor holds is the filled form with the typing.
    RunTool("xdotool", {"windowactivate", "--sync", QString::number(editor)}, e);
    ASSERT_TRUE(waitForActive(editor));
    key("ctrl+s");
    QMap<QString, QByteArray> files;
    const QDeadlineTimer written(20000);
    // done once List.txt is there and its lock file (List.txt.lock) gone
    while (!written.hasExpired() && (files.size() != 2 || !files.contains("List.txt"))) {
        files = saved();
        QThread::msleep(200);
    }
    ASSERT_EQ(files.size(), 2) << QStringList(files.keys()).join(", ").toStdString() << output();
    ASSERT_TRUE(files.contains("List.txt"));
    EXPECT_EQ(files.value("List.txt").count("\r\n"), 1);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (it.key() != "List.txt") {
            EXPECT_TRUE(it.value().contains("Typed under openbox.")) << it.value().left(2000).toStdString();
            EXPECT_TRUE(it.value().contains("Asha"));
        }
    EXPECT_EQ(program.state(), QProcess::Running) << output();
}
