// The editor's Edit menu, Find and Replace, and documents without a place to be saved.
#include "support/FakeDialogs.h"
#include "support/Pixels.h"
#include "support/TestEnv.h"

#include "platform/editor/DocumentEditor.h"
#include "platform/editor/EditorWindow.h"
#include "platform/editor/FindReplace.h"
#include "platform/richtext/Rtf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

using platform::DocumentEditor;
using platform::FindOptions;

namespace {

// Looks up a child of w by type and object name, at any depth. ASSERT needs a void function, so a
// miss is only recorded here and a null pointer is returned. A caller that wants to stop there
// adds its own ASSERT_TRUE.
template <typename T>
T* Find(QObject* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// A document of several pages: the words to find stand near its start and its end.
QString LongText()
{
    // The first line holds Tax, the tax in taxpayer, and TAX; the last holds tax and Tax. The
    // filler holds none. That gives five matches in all, two with case, four as whole words and
    // one with both, and the expected lists and counts in the tests below depend on it.
    QStringList lines;
    lines << QStringLiteral("Tax on income: the taxpayer pays TAX.");
    // With its newline a filler line has 27 to 29 characters, 11,490 for all 400, so a match in
    // the closing line always starts beyond position 10000.
    for (int i = 0; i < 400; ++i) lines << QStringLiteral("Filler line %1 of the deed.").arg(i);
    lines << QStringLiteral("Closing: tax paid, Tax deducted.");
    return lines.join(u'\n');
}

// In options the first flag asks for the same case and the second for whole words.
struct FindCase {
    const char* what;
    FindOptions options;
    QStringList matches;  // the texts found in order, from the start
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.what; }

class FindNextCases : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindNextCases, FindsEveryMatchInOrderAndWraps)
{
    const FindCase& c = GetParam();
    QTextDocument doc;
    doc.setPlainText(LongText());
    QTextCursor at(&doc);
    QStringList found;
    QList<int> starts;
    bool wrapped = false;
    // Each cursor found is the starting point of the next search, which must move on past its own
    // selection. The longest case takes six calls, five matches and the wrap; the bound of 20 ends
    // the loop if no wrap is ever reported.
    for (int i = 0; i < 20; ++i) {
        at = platform::FindNext(doc, at, QStringLiteral("tax"), c.options, &wrapped);
        ASSERT_FALSE(at.isNull());
        // The match that comes with the wrap is the first one again: it is kept out of found but
        // stays in at for the position check. With a single match the second call already wraps.
        if (wrapped) break;
        found << at.selectedText();
        starts << at.selectionStart();
        EXPECT_TRUE(platform::IsMatch(at, QStringLiteral("tax"), c.options));
    }
    EXPECT_EQ(found, c.matches);
    // after the last match the search goes on from the start
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(at.selectionStart(), starts.value(0));
    EXPECT_TRUE(platform::FindNext(doc, QTextCursor(&doc), QStringLiteral("absent"), c.options).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Options, FindNextCases,
    ::testing::Values(
        FindCase{"plain", {false, false}, {"Tax", "tax", "TAX", "tax", "Tax"}},
        FindCase{"match case", {true, false}, {"tax", "tax"}},
        FindCase{"whole words", {false, true}, {"Tax", "TAX", "tax", "Tax"}},
        FindCase{"match case and whole words", {true, true}, {"tax"}}));

TEST(ReplaceAll, ReplacesEveryMatchKeepingFormatAsOneUndoStep)
{
    QTextDocument doc;
    platform::richtext::ReadRtf("{\\rtf1 Pay {\\b tax} now; tax, taxes and Tax.\\par}", doc);
    const QString before = doc.toPlainText();
    // Only the bold tax and the one before the comma match: taxes is not a whole word and Tax
    // differs in case. The new text contains the searched word, so a count of 2 also shows that
    // inserted text is not searched again.
    EXPECT_EQ(platform::ReplaceAll(doc, QStringLiteral("tax"), QStringLiteral("duty tax"), {true, true}), 2);
    EXPECT_EQ(doc.toPlainText(), "Pay duty tax now; duty tax, taxes and Tax.");
    bool boldKept = false;
    // Walks the runs of equal format in the first paragraph. Had the bold been lost, the new words
    // would have merged with their neighbours and no fragment would read exactly "duty tax".
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().text() == u"duty tax") boldKept = boldKept || it.fragment().charFormat().fontWeight() == QFont::Bold;
    EXPECT_TRUE(boldKept);
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), before);
    // Works on the text that the single undo restored. All four match, Tax and the start of taxes
    // included, and the empty replacement deletes them.
    EXPECT_EQ(platform::ReplaceAll(doc, QStringLiteral("tax"), QString(), {false, false}), 4);
    EXPECT_EQ(doc.toPlainText(), "Pay  now; , es and .");
    EXPECT_EQ(platform::ReplaceAll(doc, QString(), QStringLiteral("x"), {}), 0);
}

// Members are destroyed in reverse order, so the editor goes before the fake dialogs and the test
// environment. w and text are borrowed pointers, null until Show has run; a test that closes the
// window itself sets w back to null so that TearDown skips it.
class EditorWindowTest : public ::testing::Test {
protected:
    TestEnv env;
    FakeDialogs dialogs;
    DocumentEditor editor;
    platform::EditorWindow* w = nullptr;
    QTextEdit* text = nullptr;

    // Writes the file, opens it and brings the window up with the focus in the text, so that keys
    // arrive there. It is void because ASSERT_TRUE needs that; the results are left in w and text.
    void Show(const QString& file, const QByteArray& content)
    {
        EXPECT_TRUE(editor.OpenDocument(env.write(file, content)));
        bool flag = true;
        editor.ShowEditor(flag);
        w = static_cast<platform::EditorWindow*>(editor.Window());
        text = w->Edit();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        text->setFocus();
    }
    void TearDown() override
    {
        if (w) {
            // A modified document makes close() ask about saving. Clearing the flag lets the
            // window close without an answer being set up.
            editor.Document().setModified(false);
            w->close();
        }
    }
};

TEST_F(EditorWindowTest, EditMenuHoldsTheStandardItemsAndKeys)
{
    Show(QStringLiteral("a.txt"), "text");
    QStringList menus;
    for (QAction* a : w->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "F&ormat", "&Help"}));
    struct Item {
        const char* name;
        QList<QKeySequence> keys;
    };
    const Item items[] = {
        {"actUndo", {QKeySequence(QStringLiteral("Ctrl+Z"))}},
        {"actRedo", {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}},
        {"actCut", {QKeySequence(QStringLiteral("Ctrl+X"))}},
        {"actCopy", {QKeySequence(QStringLiteral("Ctrl+C"))}},
        {"actPaste", {QKeySequence(QStringLiteral("Ctrl+V"))}},
        {"actSelectAll", {QKeySequence(QStringLiteral("Ctrl+A"))}},
        {"actFind", {QKeySequence(QStringLiteral("Ctrl+F"))}},
        {"actFindNext", {QKeySequence(QStringLiteral("F3"))}},
        {"actReplace", {QKeySequence(QStringLiteral("Ctrl+H"))}},
    };
    auto* edit = Find<QMenu>(w, "mnuEdit");
    ASSERT_TRUE(edit);
    for (const Item& item : items) {
        auto* a = Find<QAction>(w, item.name);
        ASSERT_TRUE(a);
        EXPECT_TRUE(edit->actions().contains(a)) << item.name;
        for (const QKeySequence& k : item.keys) EXPECT_TRUE(a->shortcuts().contains(k)) << item.name << " " << k.toString().toStdString();
    }
}

TEST_F(EditorWindowTest, EditKeysWorkInTheDocument)
{
    Show(QStringLiteral("b.txt"), "");
    QTest::keyClicks(text, QStringLiteral("Deed"));
    EXPECT_EQ(editor.EditorText().Text(), "Deed");
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.EditorText().Text(), "");
    EXPECT_TRUE(Find<QAction>(w, "actRedo")->isEnabled());
    QTest::keyClick(text, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor.EditorText().Text(), "Deed");
    Find<QAction>(w, "actUndo")->trigger();
    EXPECT_EQ(editor.EditorText().Text(), "");
    Find<QAction>(w, "actRedo")->trigger();
    EXPECT_EQ(editor.EditorText().Text(), "Deed");

    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(text->textCursor().selectedText(), "Deed");
    EXPECT_TRUE(Find<QAction>(w, "actCut")->isEnabled());
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Deed");
    // End drops the selection and puts the caret behind the text. Without it the paste would
    // replace the selected Deed with itself.
    QTest::keyClick(text, Qt::Key_End);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.EditorText().Text(), "DeedDeed");
    Find<QAction>(w, "actSelectAll")->trigger();
    // The cut has to put DeedDeed on the clipboard. If it only deleted, the paste below would
    // bring back the single Deed copied earlier.
    Find<QAction>(w, "actCut")->trigger();
    EXPECT_EQ(editor.EditorText().Text(), "");
    Find<QAction>(w, "actPaste")->trigger();
    EXPECT_EQ(editor.EditorText().Text(), "DeedDeed");

    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
    auto* box = Find<QDialog>(w, "dlgFindReplace");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    box->close();

    // read-only: nothing that changes the document is offered
    Find<QAction>(w, "actSelectAll")->trigger();
    // Everything is selected at this point, so Cut is off because of the modes and not for want of
    // a selection, and Copy has something to copy.
    editor.SetEditModes(false, false, false);
    EXPECT_FALSE(Find<QAction>(w, "actPaste")->isEnabled());
    EXPECT_FALSE(Find<QAction>(w, "actCut")->isEnabled());
    EXPECT_FALSE(Find<QAction>(w, "actUndo")->isEnabled());
    EXPECT_FALSE(Find<QAction>(w, "actReplace")->isEnabled());
    EXPECT_TRUE(Find<QAction>(w, "actCopy")->isEnabled());
    editor.SetEditModes(true, true, true);
}

TEST_F(EditorWindowTest, FindAndReplaceBoxFindsReplacesAndWraps)
{
    Show(QStringLiteral("deed.txt"), LongText().toUtf8());
    QTest::keyClick(text, Qt::Key_H, Qt::ControlModifier);
    auto* box = Find<QDialog>(w, "dlgFindReplace");
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->isVisible());
    auto* find = Find<QLineEdit>(box, "txtFind");
    auto* with = Find<QLineEdit>(box, "txtReplace");
    auto* next = Find<QPushButton>(box, "cmdFindNext");
    auto* status = Find<QLabel>(box, "lblStatus");
    find->setText(QStringLiteral("tax"));
    with->setText(QStringLiteral("duty"));
    // Stays on for the whole test, so taxpayer is passed over each time and four matches remain:
    // Tax, TAX, tax and Tax.
    Find<QCheckBox>(box, "chkWholeWords")->setChecked(true);

    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(text->textCursor().selectedText(), "Tax");
    EXPECT_EQ(text->textCursor().selectionStart(), 0);
    // Replace replaces the selected match and selects the next one
    QTest::mouseClick(Find<QPushButton>(box, "cmdReplace"), Qt::LeftButton);
    EXPECT_TRUE(editor.EditorText().Text().startsWith("duty on income: the taxpayer pays TAX."));
    EXPECT_EQ(text->textCursor().selectedText(), "TAX");
    // F3 in the document goes on to the matches near its end
    QApplication::setActiveWindow(w);
    QTest::keyClick(text, Qt::Key_F3);
    EXPECT_EQ(text->textCursor().selectedText(), "tax");
    // The match stands at 11,538, one further than before Tax became duty; a match in the first
    // line would lie below 40.
    EXPECT_GT(text->textCursor().selectionStart(), 10000);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(text->textCursor().selectedText(), "Tax");
    EXPECT_TRUE(status->text().isEmpty());
    // The first Tax is already duty, so the search that wraps lands on TAX, and only this step
    // gives the status label a text.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(text->textCursor().selectedText(), "TAX");
    EXPECT_EQ(status->text(), "Passed the end of the document: went on from the start.");

    Find<QCheckBox>(box, "chkMatchCase")->setChecked(true);
    // With case and whole words both on, only the tax of "tax paid" is left to match. TAX and the
    // Tax before "deducted" wait for the second run, which ignores case and reports two.
    QTest::mouseClick(Find<QPushButton>(box, "cmdReplaceAll"), Qt::LeftButton);
    EXPECT_EQ(status->text(), "1 replacement made.");
    EXPECT_TRUE(editor.EditorText().Text().endsWith("Closing: duty paid, Tax deducted."));
    Find<QCheckBox>(box, "chkMatchCase")->setChecked(false);
    QTest::mouseClick(Find<QPushButton>(box, "cmdReplaceAll"), Qt::LeftButton);
    EXPECT_EQ(status->text(), "2 replacements made.");
    EXPECT_EQ(editor.EditorText().Text().count(QStringLiteral("tax"), Qt::CaseInsensitive), 1);  // "taxpayer"

    find->setText(QStringLiteral("absent words"));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(status->text(), "\"absent words\" was not found.");

    // a read-only document can be searched, not changed
    editor.SetEditModes(false, false, false);
    find->setText(QStringLiteral("duty"));
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(box, "cmdReplace")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(box, "cmdReplaceAll")->isEnabled());
    const QString kept = editor.EditorText().Text();
    static_cast<platform::FindReplaceDialog*>(box)->ReplaceEverywhere();
    EXPECT_EQ(editor.EditorText().Text(), kept);
    box->close();
    editor.SetEditModes(true, true, true);
}

// A modify opening leaves (True, True, False); a blank opening after it keeps
// those modes and has no save target. The typing must have a way out.
TEST_F(EditorWindowTest, DocumentWithoutASaveTargetOffersSaveAs)
{
    // The third flag concerns Save As: with a save target, as in the next test, false turns the
    // item off. Here there is no target, so the item has to stay on regardless.
    editor.SetEditModes(true, true, false);
    Show(QStringLiteral("Reports/AFFIDAVIT/frm1.qor"), "{\\rtf1 Affidavit\\par}");
    EXPECT_FALSE(editor.HasSaveTarget());
    EXPECT_TRUE(Find<QAction>(w, "actSaveAs")->isEnabled());
    EXPECT_TRUE(Find<QAction>(w, "actSave")->isEnabled());
    EXPECT_FALSE(text->isReadOnly());
    QTest::keyClicks(text, QStringLiteral("Sworn by "));

    // closing asks; Yes and a cancelled file box keep the window and the typing
    dialogs.answers = {platform::vbYes};
    // An empty name stands for a cancelled file box. Both lists are filled again before the second
    // close, which gets a real path.
    dialogs.files = {QString()};
    w->close();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, "Do you want to save the changes to the document?");

    const QString saved = env.path(QStringLiteral("mine/affidavit.qor"));
    dialogs.answers = {platform::vbYes};
    dialogs.files = {saved};
    w->close();
    EXPECT_FALSE(w->isVisible());
    // A fresh document reads the file back, so the check covers what was written and not what the
    // editor still holds.
    QTextDocument back;
    ASSERT_TRUE(platform::richtext::ReadRtf(env.read(QStringLiteral("mine/affidavit.qor")), back));
    EXPECT_EQ(back.toPlainText(), "Sworn by Affidavit");
    // the shipped template is untouched
    EXPECT_EQ(env.read(QStringLiteral("Reports/AFFIDAVIT/frm1.qor")), "{\\rtf1 Affidavit\\par}");
    w = nullptr;
}

TEST_F(EditorWindowTest, ASaveTargetWithoutSaveAsSavesOnlyThere)
{
    const QString data = env.path(QStringLiteral("data"));
    // The three arguments give the target data/NewReport/AFFIDAVIT/frm1.qor, while the file opened
    // lies under data/Reports. No file name is set up for the dialogs, since none is asked for.
    editor.SetTemplateSaveTarget(data, QStringLiteral("AFFIDAVIT"), QStringLiteral("frm1"));
    editor.SetEditModes(true, true, false);
    Show(QStringLiteral("data/Reports/AFFIDAVIT/frm1.qor"), "{\\rtf1 Affidavit\\par}");
    EXPECT_FALSE(Find<QAction>(w, "actSaveAs")->isEnabled());
    QTest::keyClicks(text, QStringLiteral("Sworn by "));
    dialogs.answers = {platform::vbYes};
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/NewReport/AFFIDAVIT/frm1.qor")));
    w = nullptr;
}

}  // namespace

namespace {

TEST_F(EditorWindowTest, ScreenshotWithTheEditMenuOpen)
{
    editor.SetHostInfo(QStringLiteral("Form Manager"), QIcon(), QStringLiteral("Form Manager"));
    Show(QStringLiteral("Reports/AFFIDAVIT/frm18.qor"),
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
         "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\\fs24"
         "\\pard\\qc{\\b\\fs28 SIMPLE AFFIDAVIT}\\par\\pard\\par"
         "\\pard\\fi720\\qj I, #Full Name#, son of #Father Name#, residing at #Full Address(RA)#, do hereby "
         "solemnly affirm and declare as under: that I am the deponent herein and am fully conversant with the "
         "facts of the case and competent to swear this affidavit.\\par"
         "\\pard\\fi720\\qj That my Permanent Account Number is #PAN# and I am assessed to income tax in "
         "#Ward#, #Circle#.\\par\\pard\\par\\pard\\qr DEPONENT\\par}");
    w->resize(1280, 800);
    auto* edit = Find<QMenu>(w, "mnuEdit");
    ASSERT_TRUE(edit);
    w->menuBar()->setActiveAction(edit->menuAction());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    QTest::qWait(50);

    QImage shot = w->grab().toImage();
    {
        // the open menu is a window of its own: drawn where it stands
        QPainter p(&shot);
        // The position goes through global coordinates because menu and window are separate
        // top-level widgets. The painter ends with this block, so the image is finished before it
        // is saved and its pixels are counted.
        p.drawImage(w->mapFromGlobal(edit->mapToGlobal(QPoint(0, 0))), edit->grab().toImage());
    }
    QString folder = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    if (folder.isEmpty()) folder = QDir::tempPath();
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/editor.png");
    ASSERT_TRUE(shot.save(file)) << file.toStdString();
    EXPECT_EQ(shot.size(), QSize(1280, 800));
    // The limits are floors and not exact counts, as fonts and styles differ between machines; an
    // area left blank fails.
    EXPECT_GT(DarkPixels(shot, w->menuBar()->geometry()), 50) << "menu captions";
    const QRect menu(w->mapFromGlobal(edit->mapToGlobal(QPoint(0, 0))), edit->size());
    EXPECT_GT(menu.height(), 150);
    EXPECT_GT(DarkPixels(shot, menu), 200) << "menu items";
    const QRect page(text->viewport()->mapTo(w, QPoint(0, 0)), text->viewport()->size());
    EXPECT_GT(DarkPixels(shot, page), 500) << "the document";
    // The popup is closed before TearDown closes the window it belongs to.
    edit->close();
}

}  // namespace
