// Word documents through LibreOffice: conversions kept while the document is
// unchanged, and the next conversion handed to a background LibreOffice.
#include "support/FakeDialogs.h"
#include "support/TestEnv.h"

#include "platform/editor/DocumentEditor.h"
#include "platform/editor/WordConversion.h"
#include "platform/os/Locations.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using platform::DocumentEditor;

namespace {

class WordConversion : public ::testing::Test {
protected:
    TestEnv env;
    FakeDialogs dialogs;
    DocumentEditor editor;
    // before the test's folders go
    void TearDown() override { platform::StopWordConverter(); }
};

// A converter on a PATH of its own that numbers its runs in the RTF it writes,
// one file for every document it is given.
class FakeOffice : public WordConversion {
protected:
    QByteArray savedPath = qgetenv("PATH");
    QString count = env.path(QStringLiteral("count"));
    void SetUp() override
    {
        const QString bin = env.path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        const QByteArray c = count.toLocal8Bit();
        const QString tool = env.write(
            QStringLiteral("bin/libreoffice"),
            "#!/bin/sh\n"
            "n=0; [ -f \"" + c + "\" ] && read n < \"" + c + "\"\n"
            "n=$((n+1)); echo $n > \"" + c + "\"\n"
            "for a in \"$@\"; do if [ \"$prev\" = \"--outdir\" ]; then out=\"$a\"; fi; prev=\"$a\"; done\n"
            "for a in \"$@\"; do case \"$a\" in *.doc|*.DOC) name=${a##*/}; name=${name%.*}; "
            "printf '{\\\\rtf1 Conversion %s\\\\par}' $n > \"$out/$name.rtf\";; esac; done\n");
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", bin.toLocal8Bit());
    }
    void TearDown() override
    {
        WordConversion::TearDown();
        qputenv("PATH", savedPath);
    }
    int Runs() const { return env.read(QStringLiteral("count")).trimmed().toInt(); }
    QString Word(const QString& relative, const QByteArray& tail = "one")
    {
        return env.write(relative, QByteArray("\xD0\xCF\x11\xE0 ", 5) + tail);
    }
};

TEST_F(FakeOffice, AConversionIsKeptWhileTheDocumentIsUnchanged)
{
    const QString doc = Word(QStringLiteral("IT/FORM NO._16.doc"));
    EXPECT_TRUE(editor.OpenDocument(doc));
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 1");
    EXPECT_TRUE(editor.OpenDocument(doc));
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 1");
    EXPECT_EQ(Runs(), 1);
    // another document of the same name elsewhere is its own
    EXPECT_TRUE(editor.OpenDocument(Word(QStringLiteral("other/FORM NO._16.doc"))));
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 2");
    // a changed document is converted again
    Word(QStringLiteral("IT/FORM NO._16.doc"), "changed");
    EXPECT_TRUE(editor.OpenDocument(doc));
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 3");
}

TEST_F(FakeOffice, TheOtherDocumentsOfTheFolderAreConvertedInTheBackground)
{
    for (const char* name : {"a.doc", "b.DOC", "c.doc", "c.DOC"}) Word(QStringLiteral("IT/") + QLatin1String(name));
    env.write(QStringLiteral("IT/notes.txt"), "not Word");
    EXPECT_TRUE(editor.OpenDocument(env.path(QStringLiteral("IT/a.doc"))));
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 1");
    // kept when the background run is over: a's and b's conversions; the two c's
    // would have given one output name
    const QString kept = platform::Locations::WindowsTempFolder() + QStringLiteral("/Word");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QDir(kept).entryList({QStringLiteral("*.rtf")}, QDir::Files).size() == 2; }, 20000));
    EXPECT_TRUE(editor.OpenDocument(env.path(QStringLiteral("IT/b.DOC"))));
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 2");
    EXPECT_EQ(Runs(), 2);
    EXPECT_TRUE(editor.OpenDocument(env.path(QStringLiteral("IT/c.doc"))));
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 3");
    // once per folder and run
    EXPECT_TRUE(editor.OpenDocument(env.path(QStringLiteral("IT/c.DOC"))));
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 4");
    QTest::qWait(200);
    EXPECT_EQ(Runs(), 4);
}

// The background LibreOffice's process ids (it runs on the profile of our Word folder).
QList<qint64> SpareProcesses()
{
    const QByteArray profile =
        QUrl::fromLocalFile(platform::Locations::WindowsTempFolder() + QStringLiteral("/Word/profile")).toString().toUtf8();
    QList<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) continue;
        QFile f(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray cmd = f.readAll();
        if (cmd.contains("soffice.bin") && cmd.contains(profile) && !cmd.contains("--convert-to")) pids << pid;
    }
    return pids;
}

// The one background LibreOffice once it has run for `settleMs` (on a new
// profile it ends once at its first start and is started again); 0 when none settles.
qint64 SettledSpare(int settleMs, int timeoutMs)
{
    QElapsedTimer total, since;
    total.start();
    qint64 pid = 0;
    while (total.elapsed() < timeoutMs) {
        const QList<qint64> now = SpareProcesses();
        if (now.size() != 1) pid = 0;
        else if (now[0] != pid) {
            pid = now[0];
            since.start();
        } else if (since.elapsed() >= settleMs) {
            return pid;
        }
        QTest::qWait(200);
    }
    return 0;
}

TEST_F(WordConversion, TheNextConversionGoesToTheBackgroundLibreOffice)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    ASSERT_FALSE(office.isEmpty()) << "LibreOffice Writer must be installed (scripts/deps.sh)";
    // two real Word documents, made by LibreOffice from RTF
    const QString folder = env.path(QStringLiteral("IT"));
    QStringList args = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(env.path(QStringLiteral("maker"))).toString(),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("doc"),
                        QStringLiteral("--outdir"), folder};
    for (const char* name : {"first", "second"})
        args << env.write(QStringLiteral("src/%1.rtf").arg(QLatin1String(name)), QByteArray("{\\rtf1 The ") + name + " deed\\par}");
    QProcess maker;
    maker.start(office, args);
    ASSERT_TRUE(maker.waitForFinished(120000));
    // in a folder of its own: the first one's folder is converted in the background
    QDir().mkpath(env.path(QStringLiteral("Others")));
    const QString second = env.path(QStringLiteral("Others/second.doc"));
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/second.doc"), second));

    EXPECT_TRUE(SpareProcesses().isEmpty());
    EXPECT_TRUE(editor.OpenDocument(folder + QStringLiteral("/first.doc")));
    EXPECT_EQ(editor.EditorText().Text().trimmed(), "The first deed");
    // after the first conversion one LibreOffice starts in the background
    const qint64 spare = SettledSpare(6000, 60000);
    ASSERT_NE(spare, 0);
    // Its socket, which a stopped office leaves unless it is removed.
    const QString pipe = platform::OfficePipePath(platform::Locations::WindowsTempFolder() + QStringLiteral("/Word/profile"));
    EXPECT_TRUE(QFileInfo::exists(pipe)) << pipe.toStdString();

    EXPECT_TRUE(editor.OpenDocument(second));
    EXPECT_EQ(editor.EditorText().Text().trimmed(), "The second deed");
    // it took the conversion, ended, and another one took its place
    EXPECT_TRUE(QTest::qWaitFor(
        [spare] {
            const QList<qint64> now = SpareProcesses();
            return now.size() == 1 && now[0] != spare;
        },
        30000));
    platform::StopWordConverter();
    EXPECT_TRUE(SpareProcesses().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pipe));
}

}  // namespace
