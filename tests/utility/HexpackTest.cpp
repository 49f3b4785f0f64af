#include "platform/utility/Container.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
QString hexpack() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/hexpack/hexpack"); }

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
    EXPECT_EQ(run({"extract", in, env.path("c.qor")}, config), 2);
}
