/*
 * Runs the built hexpack tool as a separate process and judges it by its exit code, its error text
 * and the files it leaves. One test packs and unpacks with different password sources and checks
 * one result through the container library directly; the other makes writing fail midway. Files
 * and settings live in a TestEnv of each test.
 */
#include "platform/utility/Container.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
QString hexpack() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/hexpack/hexpack"); }

// Gives the tool's exit code, or -1, which no normal exit yields, when it crashed or did not
// finish within 30 seconds.
int run(const QStringList& args, const QString& configHome)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    p.setProcessEnvironment(e);
    p.start(hexpack(), args);
    if (!p.waitForFinished(30000)) return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
}  // namespace

TEST(Hexpack, PacksAndUnpacksWithTheSettingOrAPasswordFile)
{
    TestEnv env;
    const QString config = env.path(QStringLiteral("config"));
    const QByteArray doc = "{\\rtf1 Form 16 #Full Name# #PAN#}";
    const QString in = env.write(QStringLiteral("in.qor"), doc);
    // The newline is not part of the password: b.hex must open below with the six characters
    // alone.
    const QString pwFile = env.write(QStringLiteral("pw.txt"), "Q123ab\n");

    // The installation's password by default.
    ASSERT_EQ(run({"pack", in, env.path("a.hex")}, config), 0);
    ASSERT_EQ(run({"unpack", env.path("a.hex"), env.path("a.qor")}, config), 0);
    EXPECT_EQ(env.read("a.qor"), doc);

    ASSERT_EQ(run({"pack", "--password-file", pwFile, in, env.path("b.hex")}, config), 0);
    EXPECT_EQ(platform::container::Unpack(env.read("b.hex"), QStringLiteral("Q123ab")), doc);
    // The wrong password: an error, and no output file.
    EXPECT_EQ(run({"unpack", env.path("b.hex"), env.path("b.qor")}, config), 1);
    EXPECT_FALSE(QFile::exists(env.path("b.qor")));
    EXPECT_EQ(run({"unpack", "--password", "Q123ab", env.path("b.hex"), env.path("b.qor")}, config), 0);
    EXPECT_EQ(env.read("b.qor"), doc);
    EXPECT_EQ(run({"unpack", in, env.path("c.qor")}, config), 1) << "a plain document is no container";
    // Exit code 2 marks a command the tool does not know, 1 a known command that failed.
    EXPECT_EQ(run({"extract", in, env.path("c.qor")}, config), 2);
}

// The disk fills up while the output is written: the earlier output stays
// whole, no piece is left beside it, and the tool fails naming the file.
TEST(Hexpack, AFullDiskKeepsTheEarlierOutput)
{
    TestEnv env;
    const QString config = env.path(QStringLiteral("config"));
    // 8008 bytes, well above the limit of 4096 set below; a.hex is packed before that limit
    // applies.
    const QByteArray doc = "{\\rtf1 " + QByteArray(8000, 'x') + "}";
    const QString in = env.write(QStringLiteral("in.qor"), doc);
    ASSERT_EQ(run({"pack", in, env.path("a.hex")}, config), 0);
    for (const char* command : {"pack", "unpack"}) {
        SCOPED_TRACE(command);
        const QString source = QByteArray(command) == "pack" ? in : env.path("a.hex");
        const QString out = env.write(QStringLiteral("out/earlier"), "the earlier output");
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        p.setProcessEnvironment(e);
        {
            FileSizeLimit full(4096);  // inherited by the tool
            p.start(hexpack(), {QString::fromLatin1(command), source, out});
            // Waiting inside the block makes sure the process is created while the limit object
            // still exists.
            ASSERT_TRUE(p.waitForStarted(30000));
        }
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 1);
        const QString error = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(error.contains(out + QStringLiteral(": File too large"))) << error.toStdString();
        EXPECT_EQ(env.read(QStringLiteral("out/earlier")), "the earlier output");
        // Hidden files are listed too, so a leftover with a dot name would show.
        EXPECT_EQ(QDir(env.path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier"});
    }
}
