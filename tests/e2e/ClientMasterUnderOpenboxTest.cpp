// The client master as a user meets it, in the real program under an X
// server with a window manager at 1024 x 768, driven by keys and the mouse
// from outside: a changed client is asked about before a pick in the list or
// the exit drops it, and Cancel keeps everything.
#include "shell/ClientFields.h"
#include "shell/Globals.h"
#include "support/TestEnv.h"
#include "XSession.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The rows of the screen below y0, between x0 and x1, that show the selection's
// colour (a strong blue, whatever the style's exact shade), as runs [first, last].
std::vector<std::pair<int, int>> SelectedBands(const QImage& screen, int y0, int x0, int x1)
{
    std::vector<std::pair<int, int>> bands;
    for (int y = y0; y < screen.height(); ++y) {
        int selected = 0;
        for (int x = x0; x < x1; ++x) {
            const QColor c(screen.pixel(x, y));
            selected += c.hsvSaturation() > 100 && c.blue() > 120 && c.blue() > c.red() + 60;
        }
        if (2 * selected <= x1 - x0) continue;
        if (!bands.empty() && bands.back().second == y - 1) bands.back().second = y;
        else bands.emplace_back(y, y);
    }
    return bands;
}

}  // namespace

class ClientMasterUnderOpenbox : public DbTest {
protected:
    QString build = QStringLiteral(YAV_BUILD_DIR);
    QString app, artifacts;
    XServer x;
    QProcessEnvironment e;
    QProcess wm, program;
    StopAtEnd stopProgram{program}, stopWm{wm};

    void SetUp() override
    {
        DbTest::SetUp();
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) << tool << " is not installed";
        app = env->path("prog/app");
        ASSERT_TRUE(InstallProgram(build, app));
        const QString data = env->path("data");
        QDir().mkpath(data + "/Reports");
        env->write("prog/config.lan", LanLine(database, TestServer::host(), data, TestServer::port()));
        QString why;
        ASSERT_TRUE(StartDesktop(x, wm, e, env->path("home"), &why, QStringLiteral("1024x768x24"))) << why.toStdString();
        artifacts = ArtifactsFolder(build);
        ASSERT_TRUE(StartProgram(program, e, app + "/yavform")) << program.errorString().toStdString();
    }

    // The shown windows of exactly that name.
    QList<qulonglong> windows(const QString& name) { return WindowsNamed(name, e); }
    qulonglong windowId(const QString& name, int ms = 30000)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            if (const auto ids = windows(name); !ids.isEmpty()) return ids.first();
            QThread::msleep(100);
        }
        return 0;
    }
    // The program's question, once it is the active window: the busy window
    // has the same title but never takes the focus, and a key sent before the
    // question is active goes to the window under it.
    qulonglong question(int ms = 20000)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            const QList<qulonglong> named = windows(QStringLiteral("Yav Form"));
            const qulonglong active =
                QString::fromLatin1(RunTool("xdotool", {"getactivewindow"}, e)).trimmed().toULongLong();
            if (active != 0 && named.contains(active)) return active;
            QThread::msleep(100);
        }
        return 0;
    }
    bool gone(const QString& name, int ms = 20000)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (windows(name).isEmpty()) return true;
            QThread::msleep(100);
        }
        return false;
    }
    QRect geometry(qulonglong id) { return WindowGeometry(id, e); }
    void key(const char* keys) { PressKeys(keys, e); }
    // A button's access key clicks it a moment later (the button shows itself
    // pressed first): what is typed next waits for that.
    void press(const char* keys)
    {
        key(keys);
        QThread::msleep(500);
    }
    void type(const QString& text) { RunTool("xdotool", {"type", "--delay", "30", text}, e); }
    void click(QPoint at) { ClickAt(at, e); }
    QImage shot(const QString& name) { return Screenshot(build, artifacts, name, e); }
    // The decoded first name of a stored client, once it is there.
    QString storedName(const QString& code, int ms = 20000)
    {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            auto rs = shell::ObjConnection().execute(
                QStringLiteral("Select *,") + shell::DecodeClientColumns(QString(), QString(), 4) +
                    QStringLiteral(" from listemp where cCodeNo=?"),
                {code});
            if (!rs.eof()) return rs.lastField(QStringLiteral("cName")).text() + u'|' +
                                  rs.lastField(QStringLiteral("clastname")).text();
            if (deadline.hasExpired()) return QStringLiteral("<not stored>");
            QThread::msleep(200);
        }
    }
    // The selection bands down the list's first column, once the screen settled.
    std::vector<std::pair<int, int>> bands(const char* png, QPoint topLeft)
    {
        QThread::msleep(500);
        return SelectedBands(shot(QString::fromLatin1(png)), topLeft.y(), topLeft.x(), topLeft.x() + 40);
    }
    // The bands once `settled` holds of them. A save has done its last step
    // once the saved client's row is selected (it reads the row back, behind a
    // busy window when slow, and only then selects it), and New has run once
    // no row is: keys sent before then are dropped or typed over, and another
    // computer's change sent before the read back is not a change against what
    // the window shows.
    std::vector<std::pair<int, int>> bandsWhen(QPoint topLeft,
                                               const std::function<bool(const std::vector<std::pair<int, int>>&)>& settled,
                                               int ms = 20000)
    {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            auto now = SelectedBands(shot(QStringLiteral("master-waiting")), topLeft.y(), topLeft.x(), topLeft.x() + 40);
            if (settled(now) || deadline.hasExpired()) return now;
            QThread::msleep(200);
        }
    }
};

TEST_F(ClientMasterUnderOpenbox, PickAndExitAskAboutTheChangedClientAndCancelKeepsEverything)
{
    ASSERT_NE(windowId("Form Manager", 180000), 0u) << program.readAll().toStdString();
    QThread::msleep(500);
    key("ctrl+m");
    const qulonglong main = windowId("Form Manager - [Client Master]", 30000);
    ASSERT_NE(main, 0u) << "Ctrl+M opened no client master";
    const QRect frame = geometry(main);
    QThread::msleep(500);

    // The list's first column, across the codes, below the menu bar and the toolbar.
    const int listX = frame.x() + 12;
    const QPoint list(listX, frame.y() + 85);
    using Bands = std::vector<std::pair<int, int>>;
    const auto none = [](const Bands& b) { return b.empty(); };
    const auto one = [](const Bands& b) { return b.size() == 1; };

    // Three clients typed in and saved, the focus in Client Code after New.
    const struct {
        const char* code;
        const char* first;
    } clients[] = {{"A001", "Asha"}, {"B002", "Bala"}, {"C003", "Chandra"}};
    for (const auto& c : clients) {
        press("alt+n");
        ASSERT_TRUE(none(bandsWhen(list, none))) << "New left a row selected";
        type(QString::fromLatin1(c.code));
        key("Tab");
        key("Tab");
        type(QString::fromLatin1(c.first));
        if (c.code == clients[0].code) shot("master-first-typed");
        press("alt+s");
        ASSERT_EQ(storedName(QString::fromLatin1(c.code)).toStdString(), std::string(c.first) + '|');
        ASSERT_TRUE(one(bandsWhen(list, one))) << c.code << " saved, but its row is not selected";
    }
    const auto saved = bands("master-three-saved", list);
    ASSERT_EQ(saved.size(), 1u) << "the saved client's row is not the one selected";
    const int rowHeight = saved[0].second - saved[0].first + 1;
    const QPoint firstRow(listX, saved[0].first - 2 * rowHeight + rowHeight / 2);

    // C003 changed (Last Name), then A001 picked in the list: the question
    // names C003; Cancel keeps its values and its row.
    key("alt+l");
    type(QStringLiteral("Kumar"));
    click(firstRow);
    const qulonglong pickQuestion = question();
    ASSERT_NE(pickQuestion, 0u) << "the pick asked nothing";
    QThread::msleep(500);
    ASSERT_FALSE(shot("master-question-pick").isNull());
    key("Escape");
    ASSERT_TRUE(gone("Yav Form"));
    EXPECT_EQ(bands("master-pick-cancelled", list), saved) << "the list's selection moved";
    EXPECT_EQ(storedName("C003").toStdString(), "Chandra|");
    // the typed Last Name is still in its box: Save stores it
    press("alt+s");
    const QDeadlineTimer until(20000);
    while (storedName("C003") != u"Chandra|Kumar" && !until.hasExpired()) QThread::msleep(200);
    EXPECT_EQ(storedName("C003").toStdString(), "Chandra|Kumar");

    // A new client half typed, then Master > Exit: the master asks first,
    // and Cancel stops the exit with every window open.
    press("alt+n");
    ASSERT_TRUE(none(bandsWhen(list, none))) << "New left a row selected";
    type(QStringLiteral("D004"));
    key("Tab");
    key("Tab");
    type(QStringLiteral("Devi"));
    click(QPoint(frame.x() + 25, frame.y() + 10));  // the Master menu
    QThread::msleep(500);
    key("x");  // E&xit
    const qulonglong exitQuestion = question();
    ASSERT_NE(exitQuestion, 0u) << "the exit asked nothing";
    QThread::msleep(500);
    ASSERT_FALSE(shot("master-question-exit").isNull());
    key("Escape");
    ASSERT_TRUE(gone("Yav Form")) << "a second question followed the Cancel";
    QThread::msleep(1000);
    EXPECT_TRUE(windows("Yav Form").isEmpty()) << "the exit question came after the Cancel";
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_FALSE(windows("Form Manager - [Client Master]").isEmpty()) << "the client master was closed";
    ASSERT_FALSE(shot("master-exit-cancelled").isNull());
    press("alt+s");
    EXPECT_EQ(storedName("D004").toStdString(), "Devi|");
    // D004's row, below C003's, once the save has read it back
    const Bands d004{{saved[0].first + rowHeight, saved[0].second + rowHeight}};
    const auto onD004 = [&](const Bands& b) {
        return b.size() == 1 && std::abs(b[0].first - d004[0].first) <= 1 && std::abs(b[0].second - d004[0].second) <= 1;
    };
    ASSERT_TRUE(onD004(bandsWhen(list, onD004))) << "D004 saved, but its row is not selected";

    // Another computer changes the First Name while this one changes it too:
    // the box shows both before anything is written; Cancel writes nothing.
    QString param = QStringLiteral("?");
    shell::ObjConnection().execute(QStringLiteral("update listemp set cName=%1 where cCodeNo='D004'")
                                       .arg(shell::EncodeFieldExpr(param, QStringLiteral("False"))),
                                   {QStringLiteral("Devyani")});
    key("ctrl+a");
    type(QStringLiteral("Devika"));
    press("alt+s");
    ASSERT_NE(question(), 0u) << "the save asked nothing";
    QThread::msleep(500);
    ASSERT_FALSE(shot("master-conflict").isNull());
    key("Escape");
    ASSERT_TRUE(gone("Yav Form"));
    EXPECT_EQ(storedName("D004").toStdString(), "Devyani|");
}
