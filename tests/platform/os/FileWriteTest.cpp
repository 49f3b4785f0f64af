/*
 * Pins down that a file is replaced as a whole or not at all. The tests write into a temporary
 * tree, provoke failures with a file size limit or an impossible folder, and then look at both the
 * content and the folder listing. A hook called around the final rename shows when the new content
 * becomes visible under the real name.
 */
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "platform/Error.h"
#include "platform/os/Files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Hidden files are listed too, so a leftover temporary file with a leading dot would be noticed.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

}  // namespace

TEST(WriteFileWhole, ReplacesTheWholeFileAndCreatesItsFolder)
{
    TestEnv env;
    // Longer than the new content, so a write that did not truncate would leave a tail behind.
    const QString path = env.write("a/List.txt", "a much longer earlier content\r\n");
    platform::WriteFileWhole(path, "new\r\n");
    EXPECT_EQ(env.read("a/List.txt"), "new\r\n");
    platform::WriteFileWhole(env.path("b/c/Form.qor"), "{\\rtf1 x}");
    EXPECT_EQ(env.read("b/c/Form.qor"), "{\\rtf1 x}");
    EXPECT_EQ(filesIn(env.path("a")), QStringList{"List.txt"});
}

// A disk that fills up part way through: the earlier file (or its absence)
// stays, no temporary file is left, and the error names the file and why.
TEST(WriteFileWhole, AFullDiskKeepsTheEarlierFile)
{
    // In each case the limit is below newSize, so the write is bound to fail.
    struct Case {
        const char* earlier;  // nullptr: no earlier file
        int newSize;
        rlim_t limit;
    } cases[] = {
        {"AFFIDAVIT,Deed,01/12/2026\r\n", 4000, 1000},
        {"AFFIDAVIT,Deed,01/12/2026\r\n", 100000, 65536},  // past the write buffer
        {"", 10, 0},
        {nullptr, 4000, 100},
    };
    for (const Case& c : cases) {
        TestEnv env;
        const QString path = c.earlier ? env.write("d/List.txt", c.earlier) : env.path("d/List.txt");
        // Without an earlier file nothing has created the folder yet, and the listing below should
        // look at one that exists.
        QDir().mkpath(env.path("d"));
        QString message;
        {
            // Held in an inner block so that the limit is lifted before the results are read and
            // reported.
            FileSizeLimit full(c.limit);
            try {
                platform::WriteFileWhole(path, QByteArray(c.newSize, 'x'));
            } catch (const platform::Error& e) {
                message = e.description();
            }
        }
        SCOPED_TRACE(c.newSize);
        // If nothing was thrown the message is still empty and this check fails.
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_TRUE(message.contains("File too large")) << message.toStdString();
        // An empty earlier file is not the same as none: it has to remain, with no content.
        if (c.earlier) {
            EXPECT_EQ(env.read("d/List.txt"), QByteArray(c.earlier));
            EXPECT_EQ(filesIn(env.path("d")), QStringList{"List.txt"});
        } else {
            EXPECT_TRUE(filesIn(env.path("d")).isEmpty());
        }
    }
}

TEST(WriteFileWhole, AFolderThatCannotBeWrittenIsNamed)
{
    TestEnv env;
    // A regular file stands where the path needs a folder, so the folder cannot be created.
    const QString file = env.write("plain", "x");
    try {
        platform::WriteFileWhole(file + "/sub/List.txt", "y");
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.description().startsWith("Cannot write " + file + "/sub/List.txt: ")) << e.description().toStdString();
    }
    EXPECT_EQ(env.read("plain"), "x");
}

namespace {
// The hook below captures nothing, so it records into this function-local list.
QStringList& stages()
{
    static QStringList s;
    return s;
}
}  // namespace

TEST(WriteFileWhole, TheSeamSeesTheFileBeforeAndAfterItsRename)
{
    TestEnv env;
    const QString path = env.write("List.txt", "old");
    stages().clear();
    platform::SetFileWriteHook([](const QString& p, int stage) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        stages() << QStringLiteral("%1:%2").arg(stage).arg(QString::fromLatin1(f.readAll()));
    });
    platform::WriteFileWhole(path, "new");
    // Removed again so that writes in later tests do not call it.
    platform::SetFileWriteHook(nullptr);
    EXPECT_EQ(stages(), (QStringList{"0:old", "1:new"}));
}
