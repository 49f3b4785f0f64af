/*
 * Checks SuiteUtility from two sides: unpacking container files into an output folder, and the
 * modal boxes it shows. The unpack tests write packed files below a TestEnv folder and compare
 * what the output folder holds afterwards, also after a failure. A box call does not return while
 * its dialog is up, so the box tests first start WhenShown, whose timer fires inside the dialog's
 * own event loop, drives the dialog there and closes it. Findings leave the callback through
 * captured variables, and ASSERT_TRUE(seen) makes sure the callback ran before they are compared.
 */
#include "platform/Error.h"
#include "platform/utility/Container.h"
#include "platform/utility/SuiteUtility.h"
#include "support/FakeDialogs.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {
const QString kPassword = QStringLiteral("K204mz");

// Runs `inspect` on the dialog named `name` once it shows, then closes it.
void WhenShown(const QString& name, std::function<void(QDialog*)> inspect)
{
    // Has no parent and outlives this function: it is freed by the tick that finds the dialog or
    // by the guard below.
    auto* poll = new QTimer;
    poll->setInterval(10);
    // Captures by copy, because name and inspect are gone from the stack before the first tick.
    QObject::connect(poll, &QTimer::timeout, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<QDialog*>(w);
            if (dlg && dlg->objectName() == name && dlg->isVisible()) {
                // Stopped before inspect runs: the clicks in there may process events, and a
                // further tick would inspect the same dialog again.
                poll->stop();
                poll->deleteLater();
                inspect(dlg);
                // The callback may have closed the dialog already, as a click on cmdOK does. If it
                // did not, the box call would never return without this.
                if (dlg->isVisible()) dlg->reject();
                return;
            }
        }
    });
    poll->start();
    // Guard against a dialog that never appears under this name: after 5 seconds each visible
    // dialog is rejected, so the test fails on its seen flag instead of hanging. With poll as
    // context object, the shot is dropped once poll has been deleted.
    QTimer::singleShot(5000, poll, [=] {
        poll->stop();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
        poll->deleteLater();
    });
}

// Lists hidden files too, so that a temporary file with a leading dot would show up in the
// comparison.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}
}  // namespace

class Unpack : public ::testing::Test {
protected:
    // Declared before util and so destroyed after it: the folder outlives the object that works in
    // it.
    TestEnv env;
    platform::SuiteUtility util;
    QString container(const QString& rel, const QByteArray& doc)
    {
        return env.write(rel, platform::container::Pack(doc, kPassword));
    }
};

TEST_F(Unpack, WritesTheDocumentAndReplacesAnEarlierOne)
{
    const QString out = env.path(QStringLiteral("windows/TEMP"));
    // Much longer than the documents that replace it, so old bytes left behind a short new text
    // would show in the comparison.
    env.write(QStringLiteral("windows/TEMP/tmp.qor"), QByteArray(10000, 'o'));
    container(QStringLiteral("Reports/Cat/A.hex"), "{\\rtf1 first}");
    container(QStringLiteral("Reports/Cat/B.hex"), "{\\rtf1 second}");

    // The system writes its paths with "\": they are resolved as Windows would.
    util.UnpackContainer(env.root() + QStringLiteral("\\Reports\\CAT\\A.hex"), QStringLiteral("tmp.qor"),
                         env.root() + QStringLiteral("\\windows\\TEMP"), kPassword);
    EXPECT_EQ(env.read(QStringLiteral("windows/TEMP/tmp.qor")), QByteArray("{\\rtf1 first}"));
    util.UnpackContainer(env.path(QStringLiteral("Reports/Cat/B.hex")), QStringLiteral("tmp.qor"), out, kPassword);
    EXPECT_EQ(env.read(QStringLiteral("windows/TEMP/tmp.qor")), QByteArray("{\\rtf1 second}"));
    EXPECT_EQ(filesIn(out), QStringList{QStringLiteral("tmp.qor")});
}

TEST_F(Unpack, FailureLeavesTheEarlierFileAndNoHalfFile)
{
    const QString out = env.path(QStringLiteral("windows/TEMP"));
    env.write(QStringLiteral("windows/TEMP/tmp.qor"), "earlier document");
    QByteArray good = platform::container::Pack(QByteArray(50000, 'x'), kPassword);
    QByteArray flipped = good;
    // Flips a single bit. The middle of a container with 50000 bytes of document lies in the
    // ciphertext, so the header still reads well and the fault shows only when the content is
    // checked.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x40);
    env.write(QStringLiteral("bad/flipped.hex"), flipped);
    env.write(QStringLiteral("bad/cut.hex"), good.left(good.size() - 5));
    env.write(QStringLiteral("bad/good.hex"), good);

    struct Case { QString path; QString password; };
    // One case for each way to fail: a changed byte, a cut tag, a wrong password and no input
    // file. Whatever the cause, the output folder must look as if the call had not been made.
    for (const Case& k : {Case{env.path(QStringLiteral("bad/flipped.hex")), kPassword},
                          Case{env.path(QStringLiteral("bad/cut.hex")), kPassword},
                          Case{env.path(QStringLiteral("bad/good.hex")), QStringLiteral("K204mq")},
                          Case{env.path(QStringLiteral("bad/missing.hex")), kPassword}}) {
        EXPECT_THROW(util.UnpackContainer(k.path, QStringLiteral("tmp.qor"), out, k.password), platform::Error)
            << k.path.toStdString();
        EXPECT_EQ(env.read(QStringLiteral("windows/TEMP/tmp.qor")), QByteArray("earlier document"));
        EXPECT_EQ(filesIn(out), QStringList{QStringLiteral("tmp.qor")});
    }
}

TEST_F(Unpack, RefusesAnOutputNameThatLeavesTheFolder)
{
    QString hex = container(QStringLiteral("a.hex"), "doc");
    // The output name has to be a plain file name: one of these climbs out of the folder, one is
    // empty, one goes into a subfolder and one names the parent folder itself.
    for (const QString& name : {QStringLiteral("../x.qor"), QStringLiteral(""), QStringLiteral("a/b.qor"),
                                QStringLiteral("..")})
        EXPECT_THROW(util.UnpackContainer(hex, name, env.tempFolder(), kPassword), platform::Error);
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("x.qor"))));
}

TEST_F(Unpack, MakesAMissingOutputFolder)
{
    QString hex = container(QStringLiteral("a.hex"), "doc");
    // The folder "new" does not exist yet; unpacking creates it.
    util.UnpackContainer(hex, QStringLiteral("tmp.qor"), env.path(QStringLiteral("windows/TEMP/new")), kPassword);
    EXPECT_EQ(env.read(QStringLiteral("windows/TEMP/new/tmp.qor")), QByteArray("doc"));
}

TEST(SuiteUtilityBoxes, AboutShowsTitleAndVersion)
{
    platform::SuiteUtility util;
    util.SetEditionCode(QStringLiteral("QORPRODUCT130"));
    QString title, version, edition;
    bool seen = false;
    // Capturing by reference works because ShowAbout keeps this frame alive until the dialog has
    // closed. The references must not be used after the test returns.
    WhenShown(QStringLiteral("SuiteAbout"), [&](QDialog* d) {
        seen = true;
        title = d->windowTitle();
        // The widgets are looked up by object name, so renaming one in the dialog breaks the
        // lookup here.
        version = d->findChild<QLabel*>(QStringLiteral("lblVersion"))->text();
        edition = d->findChild<QLabel*>(QStringLiteral("lblEdition"))->text();
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("VANTORIX"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    int value = 0;
    util.ShowAbout(QStringLiteral("VANTORIX"), QStringLiteral("12.5.3"), value);
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("About VANTORIX"));
    EXPECT_TRUE(version.contains(QStringLiteral("12.5.3")));
    EXPECT_TRUE(edition.contains(QStringLiteral("QORPRODUCT130")));
    // The result comes back through the reference argument: it starts at 0 and is 1 after OK.
    EXPECT_EQ(value, 1);
}

TEST(SuiteUtilityBoxes, VersionHistoryShowsTheTextAsGiven)
{
    platform::SuiteUtility util;
    // Opens with blank lines and uses CR LF. The text box gives its lines back with a bare LF, so
    // the checks below look for parts of lines instead of comparing the whole string.
    const QString text = QStringLiteral("\r\n\r\nVersion 12.5.3\r\n\r\n1. Income Tax forms updated");
    QString shown;
    bool seen = false;
    WhenShown(QStringLiteral("SuiteVersionHistory"), [&](QDialog* d) {
        seen = true;
        auto* t = d->findChild<QPlainTextEdit*>(QStringLiteral("txtHistory"));
        shown = t->toPlainText();
        EXPECT_TRUE(t->isReadOnly());
    });
    int value = 0;
    util.ShowVersionHistory(text, value);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(shown.contains(QStringLiteral("Version 12.5.3")));
    EXPECT_TRUE(shown.contains(QStringLiteral("1. Income Tax forms updated")));
}

TEST(SuiteUtilityBoxes, ShortcutTableHasThreeColumnsPerRow)
{
    platform::SuiteUtility util;
    // Two rows leave the middle cell empty: it must still exist as a cell, or item(r, c) would
    // give null below.
    QVector<QStringList> rows = {{"Master", "Client Master", "Ctrl + M"}, {"Help", "", "F1"}, {"Exit", "", "Alt + F4"}};
    QStringList cells, headers;
    int rowCount = 0;
    bool seen = false;
    WhenShown(QStringLiteral("SuiteShortcutTable"), [&](QDialog* d) {
        seen = true;
        auto* g = d->findChild<QTableWidget*>(QStringLiteral("grdShortcuts"));
        rowCount = g->rowCount();
        EXPECT_EQ(g->columnCount(), 3);
        for (int c = 0; c < 3; ++c) headers << g->horizontalHeaderItem(c)->text();
        // Reads row by row, so the cell at row r and column c lands at index r * 3 + c: "F1", in
        // row 1 and column 2, is entry 5.
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < 3; ++c) cells << g->item(r, c)->text();
    });
    int value = 0;
    util.ShowShortcutTable(rows, value);
    ASSERT_TRUE(seen);
    EXPECT_EQ(rowCount, 3);
    EXPECT_EQ(headers, (QStringList{"Menu", "Item", "Key"}));
    EXPECT_EQ(cells, (QStringList{"Master", "Client Master", "Ctrl + M", "Help", "", "F1", "Exit", "", "Alt + F4"}));
}

TEST(SuiteUtilityBoxes, BugReportSavesAndCopiesWhatTheUserWrote)
{
    TestEnv env;
    FakeDialogs dialogs;
    const QString target = env.path(QStringLiteral("report.txt"));
    // The answer the faked file dialog gives when cmdSave asks for a target.
    dialogs.files.push_back(target);
    platform::SuiteUtility util;
    util.SetEditionCode(QStringLiteral("ED1"));
    QString status;
    bool seen = false;
    WhenShown(QStringLiteral("SuiteReportBug"), [&](QDialog* d) {
        seen = true;
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtName")), QStringLiteral("R. Iyer"));
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtSubject")), QStringLiteral("Filled form"));
        d->findChild<QPlainTextEdit*>(QStringLiteral("txtDetails"))->setPlainText(QStringLiteral("PAN stays #PAN#"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        // Saving leaves the dialog open, so the status can be read here and Copy can follow. The
        // texts are taken now because the labels must not be touched once the dialog has closed.
        status = d->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    });
    util.ReportBug();
    ASSERT_TRUE(seen);
    const QString saved = QString::fromUtf8(env.read(QStringLiteral("report.txt")));
    // The edition line carries the code set above; for the version only the label is checked,
    // since no version is set in this test.
    for (const QString& part : {QStringLiteral("R. Iyer"), QStringLiteral("Filled form"), QStringLiteral("PAN stays #PAN#"),
                                QStringLiteral("Edition: ED1"), QStringLiteral("Version: ")})
        EXPECT_TRUE(saved.contains(part)) << part.toStdString();
    EXPECT_TRUE(status.contains(target));
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(QStringLiteral("PAN stays #PAN#")));
    // Success is told in the status label alone, without a message box.
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(SuiteUtilityBoxes, BugReportSaveFailureIsShownAndKeepsTheDialog)
{
    TestEnv env;
    FakeDialogs dialogs;
    // The parent folders do not exist. Saving a report does not create them, unlike the output
    // folder of UnpackContainer.
    dialogs.files.push_back(env.path(QStringLiteral("no/such/folder/report.txt")));
    platform::SuiteUtility util;
    bool stillOpen = false, seen = false;
    WhenShown(QStringLiteral("SuiteReportBug"), [&](QDialog* d) {
        seen = true;
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        // Must be read inside the callback, because WhenShown rejects the dialog as soon as the
        // callback returns.
        stillOpen = d->isVisible();
    });
    util.ReportBug();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbCritical);
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("no/such/folder/report.txt"))));
}

// The disk fills up while the report is saved: the earlier file stays, the box
// names the file and the reason, and the status never says "Saved".
TEST(SuiteUtilityBoxes, BugReportOnAFullDiskKeepsTheEarlierFileAndSaysNothingSaved)
{
    TestEnv env;
    FakeDialogs dialogs;
    const QString target = env.write(QStringLiteral("report.txt"), "an earlier report\n");
    dialogs.files.push_back(target);
    platform::SuiteUtility util;
    QString status;
    bool seen = false;
    WhenShown(QStringLiteral("SuiteReportBug"), [&](QDialog* d) {
        seen = true;
        // 4000 letters against a limit of 1000 bytes: the target can be opened, and the failure
        // comes while writing.
        d->findChild<QPlainTextEdit*>(QStringLiteral("txtDetails"))->setPlainText(QString(4000, u'x'));
        {
            // The limit is held for the block only, so it covers the click and is gone before the
            // test reads files again.
            FileSizeLimit full(1000);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        }
        status = d->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
    });
    util.ReportBug();
    ASSERT_TRUE(seen);
    EXPECT_EQ(env.read(QStringLiteral("report.txt")), "an earlier report\n");
    // Hidden files are listed as well, so a half-written file beside the report would be noticed.
    EXPECT_EQ(QDir(env.root()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.txt"});
    EXPECT_FALSE(status.contains(QStringLiteral("Saved"))) << status.toStdString();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbCritical);
    // "File too large" is the system's text for EFBIG, the error for writing beyond a file size
    // limit. On a disk that is really full the reason would read differently.
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Cannot write %1: File too large.").arg(target));
}
