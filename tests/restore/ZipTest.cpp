/*
 * Runs the zip archiver, the extractor and the restore helpers on real files made through a
 * TestEnv in each test. Archives come from restore::ZipFolder, from ZipArchiver directly, or from
 * writeRawZip, which calls libzip itself. A result of 0 from CreateArchive and ExtractArchive
 * means success, and counts come back through a long passed by reference. The last test replaces
 * the folder chooser, a setting that outlasts the call, so it has to put an empty one back.
 */
#include "platform/zip/ZipArchiver.h"
#include "restore/RestorePoints.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

using namespace platform::zip;

namespace {

// A zip written directly, to hold member names our archiver never writes.
void writeRawZip(const QString& path, const QList<QPair<QByteArray, QByteArray>>& members)
{
    // ZIP_TRUNCATE empties an existing file, so repeated calls on one path do not pile up members.
    // A failed ASSERT ends only this helper, not the test that called it.
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& m : members) {
        // The last argument 0 leaves the bytes owned by the caller. libzip reads them in
        // zip_close, so members has to stay alive until then.
        zip_source_t* src = zip_source_buffer(z, m.second.constData(), static_cast<zip_uint64_t>(m.second.size()), 0);
        ASSERT_GE(zip_file_add(z, m.first.constData(), src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

}  // namespace

TEST(Zip, FolderRoundTripKeepsNamesAndBytes)
{
    TestEnv env;
    // The length is given because the first byte is zero; without it the array would come out
    // empty.
    const QByteArray binary("\x00\x01\xff\t\n\r", 6);
    env.write("work/tmp1/a.frm", "CREATE TABLE `a` (x int)");
    env.write("work/tmp1/a.dat", binary);
    env.write("work/tmp1/noext", "plain");
    ASSERT_TRUE(restore::ZipFolder(env.path("work/tmp1")));
    // The archive lies beside the folder, named after it.
    ASSERT_TRUE(QFile::exists(env.path("work/tmp1.ZIP")));

    ZipExtractor x;
    x.SetExtractOption(0);
    long written = 0;
    ASSERT_EQ(x.ExtractArchive(env.path("work/tmp1.ZIP"), env.path("out"), QString(), written), 0);
    EXPECT_EQ(written, 3);
    // Sorted by name, so the comparison does not hang on the order the file system returns.
    EXPECT_EQ(QDir(env.path("out")).entryList(QDir::Files, QDir::Name), (QStringList{"a.dat", "a.frm", "noext"}));
    EXPECT_EQ(env.read("out/a.dat"), binary);
    EXPECT_EQ(env.read("out/a.frm"), "CREATE TABLE `a` (x int)");
}

TEST(Zip, SystemPathsWithBackslashesWork)
{
    TestEnv env;
    env.write("w/tmp2/t.frm", "x");
    QString folder = env.path("w/tmp2");
    folder.replace('/', '\\');
    EXPECT_TRUE(restore::ZipFolder(folder));
    EXPECT_TRUE(QFile::exists(env.path("w/tmp2.ZIP")));
}

TEST(Zip, NothingToArchiveOrNowhereToWriteLeavesNoArchive)
{
    TestEnv env;
    QDir().mkpath(env.path("empty"));
    EXPECT_FALSE(restore::ZipFolder(env.path("empty")));
    EXPECT_FALSE(QFile::exists(env.path("empty.ZIP")));

    env.write("src/f.txt", "x");
    ZipArchiver a;
    a.SetArchiveName(env.path("no/such/folder/out.zip"));
    long added = 0;
    // The file is counted although the target folder does not exist; the error appears only in
    // CreateArchive.
    a.AddFiles(env.path("src/*.*"), added);
    EXPECT_EQ(added, 1);
    EXPECT_NE(a.CreateArchive(), 0);
    EXPECT_FALSE(QFile::exists(env.path("no/such/folder/out.zip")));

    ZipArchiver unnamed;
    unnamed.AddFiles(env.path("src/*.*"), added);
    EXPECT_NE(unnamed.CreateArchive(), 0);
}

TEST(Zip, MaskSelectsFilesOnly)
{
    TestEnv env;
    env.write("m/a.frm", "1");
    env.write("m/b.dat", "2");
    env.write("m/sub/c.frm", "3");
    ZipArchiver a;
    long added = 0;
    a.AddFiles(env.path("m/*.frm"), added);
    EXPECT_EQ(added, 1);
    // The count is 2 for a.frm and b.dat; the 1 from the call before is not added on top.
    a.AddFiles(env.path("m/*.*"), added);
    EXPECT_EQ(added, 2);  // folders are not files
}

TEST(Zip, MembersOutsideTheDestinationAreRefused)
{
    TestEnv env;
    // sub/inner.frm would stay inside the destination, yet it is refused too: a member name may
    // not lead into a subfolder.
    const struct {
        const char* name;
    } cases[] = {{"../evil.frm"}, {"sub/inner.frm"}, {"/abs.frm"}, {"..\\win.frm"}, {"c:drive.frm"}, {".."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = env.path("bad.zip");
        // The good member comes first, so an extractor that checked names while writing would
        // already have left good.frm behind.
        writeRawZip(archive, {{"good.frm", "ok"}, {c.name, "bad"}});
        // Clears what an earlier case may have left, which would otherwise be taken for output of
        // this one.
        QDir(env.path("dest")).removeRecursively();
        ZipExtractor x;
        long written = 0;
        EXPECT_EQ(x.ExtractArchive(archive, env.path("dest"), QString(), written), kZipUnsafeMember);
        EXPECT_EQ(written, 0);
        // Nothing at all was written, inside or outside.
        EXPECT_FALSE(QFile::exists(env.path("dest/good.frm")));
        EXPECT_FALSE(QFile::exists(env.path("evil.frm")));
        EXPECT_FALSE(QFile::exists(env.path("dest/sub/inner.frm")));
    }
}

TEST(Zip, MissingOrDamagedArchiveFails)
{
    TestEnv env;
    ZipExtractor x;
    long written = 0;
    EXPECT_NE(x.ExtractArchive(env.path("gone.kbu"), env.path("d1"), QString(), written), 0);
    env.write("junk.kbu", "this is no zip archive");
    EXPECT_NE(x.ExtractArchive(env.path("junk.kbu"), env.path("d2"), QString(), written), 0);
}

TEST(Zip, BrowseForFolderAppendsBackslashOrGivesDefault)
{
    restore::SetFolderChooser([](const QString&, QWidget*) { return QStringLiteral("/data/x"); });
    EXPECT_EQ(restore::BrowseForFolder("Pick", "D:\\def\\", nullptr), "/data/x\\");
    restore::SetFolderChooser([](const QString&, QWidget*) { return QStringLiteral("/data/y\\"); });
    EXPECT_EQ(restore::BrowseForFolder("Pick", "D:\\def\\", nullptr), "/data/y\\");
    // An empty choice gives back the default unchanged, with no second backslash.
    restore::SetFolderChooser([](const QString&, QWidget*) { return QString(); });
    EXPECT_EQ(restore::BrowseForFolder("Pick", "D:\\def\\", nullptr), "D:\\def\\");
    restore::SetFolderChooser({});
}
