#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

// The first scripts/run builds for a minute or two: the build's steps are
// counted on the way, so that a newcomer sees it is working.
TEST(RunScript, TheBuildIsCountedStepByStep)
{
    QByteArray ninja;
    for (int i = 1; i <= 20; ++i)
        ninja += "[" + QByteArray::number(i) + "/20] Building CXX object part" + QByteArray::number(i) + ".o\n";
    ninja.insert(ninja.indexOf("[3/20]"), "warning: a line of the compiler\n");

    QProcess p;
    p.start("bash", {YAV_SOURCE_DIR "/scripts/progress", "Form Manager: building"});
    ASSERT_TRUE(p.waitForStarted());
    p.write(ninja);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    // What the build printed goes on unchanged, for the warnings.
    EXPECT_EQ(p.readAllStandardOutput(), ninja);
    const QStringList lines = QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    // Off a terminal: a line every tenth of the way, the last at the end.
    ASSERT_GE(lines.size(), 10) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.first(), "Form Manager: building: 1 of 20 steps (5%)");
    EXPECT_EQ(lines.last(), "Form Manager: building: 20 of 20 steps (100%)");
    EXPECT_TRUE(lines.contains("Form Manager: building: 10 of 20 steps (50%)")) << lines.join('\n').toStdString();
}
