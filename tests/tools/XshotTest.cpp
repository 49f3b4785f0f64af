#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <optional>

#include <gtest/gtest.h>

namespace {
QString xshot() { return QStringLiteral(YAV_BUILD_DIR "/bin/xshot"); }

struct Outcome {
    int code = -1;
    QString error;
};

Outcome run(const QString& png, rlim_t fileLimit = RLIM_INFINITY)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(e);
    {
        std::optional<FileSizeLimit> full;
        if (fileLimit != RLIM_INFINITY) full.emplace(fileLimit);  // inherited by the tool
        p.start(xshot(), {png});
        if (!p.waitForStarted(30000)) return {};
    }
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}
}  // namespace

TEST(Xshot, WritesTheScreenAsAPngReplacingAnEarlierOne)
{
    TestEnv env;
    const QString png = env.write(QStringLiteral("shots/screen.png"), "an earlier picture");
    const Outcome r = run(png);
    ASSERT_EQ(r.code, 0) << r.error.toStdString();
    QImage shot;
    ASSERT_TRUE(shot.load(png, "PNG"));
    EXPECT_GT(shot.width(), 0);
    EXPECT_EQ(QDir(env.path("shots")).entryList(QDir::Files | QDir::Hidden), QStringList{"screen.png"});
}

// A write that cannot finish (a full disk, a folder that is a file) fails
// naming the file and the reason, and leaves the earlier picture whole with
// nothing beside it.
TEST(Xshot, AFailedWriteKeepsTheEarlierPicture)
{
    TestEnv env;
    const QString png = env.write(QStringLiteral("shots/screen.png"), "an earlier picture");
    const Outcome full = run(png, 16);
    EXPECT_EQ(full.code, 1);
    EXPECT_TRUE(full.error.contains(QStringLiteral("Cannot write ") + png + QStringLiteral(": File too large")))
        << full.error.toStdString();
    EXPECT_EQ(env.read(QStringLiteral("shots/screen.png")), "an earlier picture");
    EXPECT_EQ(QDir(env.path("shots")).entryList(QDir::Files | QDir::Hidden), QStringList{"screen.png"});

    const QString underAFile = png + QStringLiteral("/inside.png");
    const Outcome blocked = run(underAFile);
    EXPECT_EQ(blocked.code, 1);
    EXPECT_TRUE(blocked.error.contains(QStringLiteral("inside.png"))) << blocked.error.toStdString();
    EXPECT_EQ(env.read(QStringLiteral("shots/screen.png")), "an earlier picture");
}
