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

TEST_F(WordConversion, AConversionIsKeptWhileTheDocumentIsUnchanged)
{
    const QByteArray savedPath = qgetenv("PATH");
    const QString bin = env.path(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString count = env.path(QStringLiteral("count"));
    // a converter that numbers its runs in the RTF it writes
    const QString tool = env.write(QStringLiteral("bin/libreoffice"),
                                   "#!/bin/sh\n"
                                   "n=0; [ -f \"" + count.toLocal8Bit() + "\" ] && read n < \"" + count.toLocal8Bit() + "\"\n"
                                   "n=$((n+1)); "
                                   "echo $n > \"" + count.toLocal8Bit() + "\"\n"
                                   "for a in \"$@\"; do if [ \"$prev\" = \"--outdir\" ]; then out=\"$a\"; fi; prev=\"$a\"; "
                                   "last=\"$a\"; done\n"
                                   "name=${last##*/}; name=${name%.doc}\n"
                                   "printf '{\\\\rtf1 Conversion %s\\\\par}' $n > \"$out/$name.rtf\"\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin.toLocal8Bit());

    const QString doc = env.write(QStringLiteral("IT/FORM NO._16.doc"), QByteArray("\xD0\xCF\x11\xE0 one", 8));
    editor.OpenDocument(doc);
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 1");
    editor.OpenDocument(doc);
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 1");
    EXPECT_EQ(env.read(QStringLiteral("count")).trimmed(), "1");
    // another document of the same name elsewhere is its own
    editor.OpenDocument(env.write(QStringLiteral("other/FORM NO._16.doc"), QByteArray("\xD0\xCF\x11\xE0 one", 8)));
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 2");
    // a changed document is converted again
    env.write(QStringLiteral("IT/FORM NO._16.doc"), QByteArray("\xD0\xCF\x11\xE0 changed", 12));
    editor.OpenDocument(doc);
    EXPECT_EQ(editor.EditorText().Text(), "Conversion 3");
    qputenv("PATH", savedPath);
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
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/second.doc")));

    EXPECT_TRUE(SpareProcesses().isEmpty());
    editor.OpenDocument(folder + QStringLiteral("/first.doc"));
    EXPECT_EQ(editor.EditorText().Text().trimmed(), "The first deed");
    // after the first conversion one LibreOffice starts in the background
    const qint64 spare = SettledSpare(6000, 60000);
    ASSERT_NE(spare, 0);

    editor.OpenDocument(folder + QStringLiteral("/second.doc"));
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
}

}  // namespace
