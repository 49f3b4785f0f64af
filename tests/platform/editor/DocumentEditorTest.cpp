/*
 * Drives the document editor through real files: a test writes input below the test environment,
 * opens it, edits through the text control, then checks the text, the bytes on disk and the
 * recorded message boxes. Questions are answered from scripted replies, which must be queued
 * before the action that asks. Saving depends on a target, either a client's folder with its
 * List.txt index or a template folder, and on the document it was set for, so the order of
 * opening, setting the target and saving matters. Later tests put fake converter scripts on the
 * PATH to import Word files, and work the editor window through its actions, menu and close
 * question.
 */
#include "support/FakeDialogs.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

#include "platform/Error.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/editor/EditorWindow.h"
#include "platform/richtext/Rtf.h"
#include "platform/text/Ansi.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QMenu>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <optional>

using platform::DocumentEditor;
using platform::Error;

namespace {

// Three paragraphs. "Full Name" and "PAN" occur twice as markers, so a filler that stops at the
// first match is caught, and the lower-case #pan# must survive a search that respects case. The
// first name marker is bold and the text before it is not, which lets a test see whether a value
// inherits the format.
const QByteArray kTemplate =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\pard Name: {\\b #Full Name#}\\par"
    "\\pard PAN #PAN# again #PAN# and #pan#\\par\\pard Signed #Full Name#\\par}";

// The third field of a List.txt line. The tests compare whole lines, so this format has to be the
// one the editor writes.
QString Today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

// The framework builds a new fixture for each test, so no document, target or queued answer passes
// from one to the next. The members are destroyed in reverse order: the editor goes first, while
// the dialogs and the environment still exist.
class Editor : public ::testing::Test {
protected:
    TestEnv env;
    FakeDialogs dialogs;
    DocumentEditor editor;

    // Returns the path of the written file. The base name matters to callers: without a name given
    // in the target, a form is saved under the name of the file it was opened from.
    QString Template(const QString& relative, const QByteArray& rtf = kTemplate) { return env.write(relative, rtf); }

    // What the filler does with one marker per pass (its label table, here two labels).
    void Fill(const std::map<QString, QString>& values)
    {
        // A search from position 1 reaches only the first marker left, so a label that occurs
        // twice needs two passes. Ten leave room to spare, and passes that find nothing do no
        // harm, because text is replaced only where the selection is exactly a marker.
        auto& t = editor.EditorText();
        for (int pass = 0; pass < 10; ++pass)
            for (const auto& [label, value] : values) {
                // Starting at 1 again is right because a replaced marker is no longer in the text.
                // The result is not used; the selection is what the inner loop examines.
                t.Find(u'#' + label + u'#', 1, 16);
                for (const auto& [other, v] : values)
                    if (t.SelText() == u'#' + other + u'#') t.SetSelText(v);
            }
        // Leaves the caret at the start with nothing selected, which the filling test checks.
        t.SetSelStart(0);
    }
};

TEST_F(Editor, FindSelectsTheMatchAndGivesItsPositionFromOne)
{
    EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("t.qor"))));
    auto& t = editor.EditorText();
    // Two countings meet here: Find gives positions from one and SelStart from zero, so the same
    // match is 1 for the first and 0 for the second. Zero is thereby free to mean "not found".
    EXPECT_EQ(t.Find(QStringLiteral("Name:"), 1, 0), 1);
    EXPECT_EQ(t.SelText(), "Name:");
    EXPECT_EQ(t.SelStart(), 0);
    EXPECT_EQ(t.SelLength(), 5);
    // indexOf counts from zero, hence the added one.
    const long pan = t.Find(QStringLiteral("#PAN#"), 1, 16);
    EXPECT_EQ(pan, t.Text().indexOf(QStringLiteral("#PAN#")) + 1);
    // Starting one past the first match moves on to the second. The zero-based index pan is the
    // same character as the one-based position pan + 1, so both searches begin at one place.
    EXPECT_EQ(t.Find(QStringLiteral("#PAN#"), pan + 1, 16), t.Text().indexOf(QStringLiteral("#PAN#"), pan) + 1);
    // 16 matches letter case exactly; 0 does not
    EXPECT_EQ(t.Find(QStringLiteral("#pan#"), 1, 0), pan);
    // The text holds #PAN# and #pan# but not this mixed spelling, so an exact search finds
    // nothing. The misses below are checked only for "not above zero"; a start beyond the end and
    // an empty search text count as misses too.
    EXPECT_EQ(t.Find(QStringLiteral("#Pan#"), 1, 16), 0);
    EXPECT_LE(t.Find(QStringLiteral("absent"), 1, 0), 0);
    EXPECT_LE(t.Find(QStringLiteral("Name"), 100000, 0), 0);
    EXPECT_LE(t.Find(QString(), 1, 0), 0);
}

TEST_F(Editor, FillingReplacesMarkersKeepingTheirFormat)
{
    EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("Reports/Income Tax/Form 16.qor"))));
    // #pan# stays in the expected text because the search respects case. The closing \par of the
    // template adds no empty fourth paragraph.
    Fill({{QStringLiteral("Full Name"), QStringLiteral("Mr Anil Kumar Shah")},
          {QStringLiteral("PAN"), QStringLiteral("ABCDE1234F")}});
    auto& t = editor.EditorText();
    EXPECT_EQ(t.Text(), "Name: Mr Anil Kumar Shah\nPAN ABCDE1234F again ABCDE1234F and #pan#\nSigned Mr Anil Kumar Shah");
    EXPECT_EQ(t.SelStart(), 0);
    EXPECT_EQ(t.SelLength(), 0);
    // the value takes the marker's bold
    QTextBlock first = editor.Document().begin();
    // A fragment is a run of one character format. If the value had lost the bold it would join
    // the plain "Name: " before it, no fragment would equal the value alone, and the flag would
    // stay false.
    bool boldValue = false;
    for (auto it = first.begin(); !it.atEnd(); ++it)
        if (it.fragment().text() == u"Mr Anil Kumar Shah") boldValue = it.fragment().charFormat().fontWeight() == QFont::Bold;
    EXPECT_TRUE(boldValue);
    EXPECT_TRUE(editor.Document().isModified());
}

TEST_F(Editor, SelTextReadsAndWritesParagraphsAsCrLf)
{
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("p.txt"), "one\r\ntwo\r\nthree")));
    auto& t = editor.EditorText();
    // The selection begins at the "e" of "one", as SelStart counts from zero.
    t.SetSelStart(2);
    // A paragraph break counts as one here: e, break, t, w, o make 5. SelText spells the break as
    // CR LF and so returns 6 characters for the same selection.
    t.SetSelLength(5);
    EXPECT_EQ(t.SelText(), "e\r\ntwo");
    // The CR LF going in becomes a single break, so "e", the break and "two" give way to "E", a
    // break and "T", and the document keeps its three paragraphs.
    t.SetSelText(QStringLiteral("E\r\nT"));
    EXPECT_EQ(t.Text(), "onE\nT\nthree");
    EXPECT_EQ(editor.Document().blockCount(), 3);
    // The caret ends behind the new text: start 2, plus E, the break and T, is 5.
    EXPECT_EQ(t.SelStart(), 5);
    t.SetText(QString());
    EXPECT_TRUE(t.Text().isEmpty());
    // A text document is never without a block, so the emptied one has one empty paragraph, not
    // none.
    EXPECT_EQ(editor.Document().blockCount(), 1);
}

TEST_F(Editor, WordSearchMarksEveryMatchIncludingOverlaps)
{
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("c.txt"), "ababa aba")));
    auto& t = editor.EditorText();
    // Positions count from one, so 0 makes the first search start at 1.
    long last = 0;
    QList<long> found;
    for (;;) {
        // The next search starts one character after the last match began, not after it ended. In
        // "ababa aba" this finds the match at 3, which shares its first letter with the one at 1.
        const long r = t.Find(QStringLiteral("aba"), last + 1, 0);
        // Stops on a miss, and also on a result that does not move forward, so the loop ends even
        // if a search came round to an earlier match.
        if (r <= 0 || r <= last) break;
        // The colour number keeps red in its lowest byte, then green, then blue: 0xFFFF is red
        // 255, green 255, blue 0, the yellow looked for below.
        t.SetTextBkColor(0xFFFF);
        found << r;
        last = r;
    }
    t.SetSelLength(0);
    t.SetSelStart(0);
    EXPECT_EQ(found, (QList<long>{1, 3, 7}));
    QTextBlock b = editor.Document().begin();
    QString marked;
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().background().color() == QColor(255, 255, 0)) marked += it.fragment().text();
    // Matches at 1 and 3 together colour letters 1 to 5, and the one at 7 colours 7 to 9. The
    // blank at 6 is left out, so the two marked runs join without it.
    EXPECT_EQ(marked, "ababaaba");
    EXPECT_EQ(t.SelLength(), 0);
    // Colouring search results must not count as an edit, or looking for a word would lead to a
    // question about saving when the window closes.
    EXPECT_FALSE(editor.Document().isModified());
}

TEST_F(Editor, TemplateTargetSavesTheModifiedCopyUnderNewReport)
{
    const QString root = env.path(QStringLiteral("data"));
    // The target is set before the document is opened here and carries over to it. With a client's
    // target the tests use the other order, opening first.
    editor.SetTemplateSaveTarget(root, QStringLiteral("Income Tax"), QStringLiteral("Form 16"));
    editor.SetEditModes(true, true, false);
    EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("data/Reports/Income Tax/Form 16.qor"))));
    // Find leaves the word selected, so the next line replaces it.
    editor.EditorText().Find(QStringLiteral("Signed"), 1, 0);
    editor.EditorText().SetSelText(QStringLiteral("Verified"));
    ASSERT_TRUE(editor.Save());
    const QString saved = root + QStringLiteral("/NewReport/Income Tax/Form 16.qor");
    EXPECT_EQ(editor.SavePath(), saved);
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTextDocument back;
    // The saved file is read back and compared as text, since the editor writes its own RTF and
    // the bytes need not resemble the template's.
    ASSERT_TRUE(platform::richtext::ReadRtf(f.readAll(), back));
    EXPECT_EQ(back.toPlainText(), editor.EditorText().Text());
    EXPECT_FALSE(editor.Document().isModified());
    // the shipped template stays as it was
    EXPECT_EQ(env.read(QStringLiteral("data/Reports/Income Tax/Form 16.qor")), kTemplate);
}

TEST_F(Editor, ClientTargetSavesTheFormAndAppendsItsListLine)
{
    const QString data = env.path(QStringLiteral("data"));
    EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("data/NewReport/Income Tax/Form 16.qor"))));
    Fill({{QStringLiteral("PAN"), QStringLiteral("ABCDE1234F")}});
    editor.SetEditModes(true, false, false);
    // The blanks after the code are trimmed: the folder checked below is C001. The accented
    // category shows which encoding the index is written in.
    editor.SetClientSaveTarget(data, QStringLiteral("C001  "), QString::fromUtf8("Impôt"));
    ASSERT_TRUE(editor.Save());
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/SaveForm/C001/Form 16.qor")));
    // A list line is category, form name and date, ended by CR LF. It is in the ANSI code page,
    // where the ô is the single byte F4; in UTF-8 it would be two bytes.
    const QByteArray first = "Imp\xF4t,Form 16," + Today().toLatin1() + "\r\n";
    EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C001/List.txt")), first);

    // another form for the same client adds its line
    EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("data/Reports/Income Tax/Form 49A.qor"))));
    // Opening another document dropped the earlier target, so it is set again, with the same
    // folder and a different category.
    editor.SetClientSaveTarget(data, QStringLiteral("C001"), QStringLiteral("PAN"));
    ASSERT_TRUE(editor.Save());
    const QByteArray second = "PAN,Form 49A," + Today().toLatin1() + "\r\n";
    EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C001/List.txt")), first + second);

    // a last line without its line end gets one before the new line
    env.write(QStringLiteral("data/SaveForm/C001/List.txt"), "Old,Form 1,01/01/2020");
    EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("data/Reports/Income Tax/Form 26Q.qor"))));
    editor.SetClientSaveTarget(data, QStringLiteral("C001"), QStringLiteral("TDS"));
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C001/List.txt")),
              "Old,Form 1,01/01/2020\r\nTDS,Form 26Q," + Today().toLatin1() + "\r\n");
    // None of the three forms was known to the client before its save, so no question was due.
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Saving again what was saved rewrites that document and keeps its one line,
// dated by the last save, asking nothing.
TEST_F(Editor, SavingAgainRewritesTheDocumentAndKeepsItsOneLine)
{
    const QString data = env.path(QStringLiteral("data"));
    EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("data/Reports/Income Tax/Form 16.qor"))));
    editor.SetClientSaveTarget(data, QStringLiteral("C001"), QStringLiteral("Income Tax"));
    ASSERT_TRUE(editor.Save());
    // Kept without a line end, so that the same bytes can be used both to seed the file and to
    // build the expected content.
    const QByteArray other = "PAN,Form 49A,02/01/2020";
    // the line as an earlier day left it, with another form's line after it
    env.write(QStringLiteral("data/SaveForm/C001/List.txt"), "Income Tax,Form 16,01/01/2020\r\n" + other + "\r\n");
    // Two rounds show that the second repeat behaves like the first. The line for Form 16 gets
    // today's date in its old place, and the line after it is untouched.
    for (const char* text : {"second ", "third "}) {
        editor.EditorText().SetSelText(QString::fromLatin1(text));
        ASSERT_TRUE(editor.Save());
        EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C001/List.txt")),
                  "Income Tax,Form 16," + Today().toLatin1() + "\r\n" + other + "\r\n");
        // An exact listing also proves that saving leaves no temporary or backup file beside the
        // two.
        EXPECT_EQ(QDir(data + QStringLiteral("/SaveForm/C001")).entryList(QDir::Files),
                  QStringList({"Form 16.qor", "List.txt"}));
        EXPECT_TRUE(env.read(QStringLiteral("data/SaveForm/C001/Form 16.qor")).contains(text));
    }
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A newly filled form whose name the client has saved already (its document
// or a line naming it): Save asks; Yes replaces it keeping one line, No keeps
// both under the next free " (n)" name with a line of its own, Cancel writes
// nothing.
TEST_F(Editor, ANewFormOfASavedNameAsksToReplaceOrKeepBoth)
{
    const QString data = env.path(QStringLiteral("data"));
    const QString folder = data + QStringLiteral("/SaveForm/C001");
    // Text that the editor would not produce from the blank form, so an untouched earlier document
    // can be recognised by its bytes.
    const QByteArray earlier = "{\\rtf1 Witness line}";
    const QByteArray today = Today().toLatin1();
    const QString blank = Template(QStringLiteral("data/Reports/Deeds/Gift.qor"), "{\\rtf1 Blank gift}");
    // A name is taken if either a document or a line uses it: in the second case "Gift (2)" exists
    // only as a line, and the new form still becomes "Gift (3)". Letter case does not matter, as
    // GIFT.qor blocks "Gift". On Yes the first of two equal lines is dated anew in its place and
    // the second is dropped.
    struct Case {
        const char* name;
        QByteArray index;      // List.txt before the save
        const char* document;  // the earlier document's file, if any
        int answer;
        QByteArray indexAfter;
        QStringList files;     // the folder's documents after
        const char* written;   // the file that holds the new text; nullptr when nothing is written
    } cases[] = {
        {"No keeps both", "Deeds,Gift,01/01/2020\r\n", "Gift.qor", platform::vbNo,
         "Deeds,Gift,01/01/2020\r\nDeeds,Gift (2)," + today + "\r\n", {"Gift (2).qor", "Gift.qor"}, "Gift (2).qor"},
        {"the next free number", "Deeds,Gift,01/01/2020\r\nDeeds,Gift (2),01/01/2020\r\n", "Gift.qor",
         platform::vbNo,
         "Deeds,Gift,01/01/2020\r\nDeeds,Gift (2),01/01/2020\r\nDeeds,Gift (3)," + today + "\r\n",
         {"Gift (3).qor", "Gift.qor"}, "Gift (3).qor"},
        {"Cancel", "Deeds,Gift,01/01/2020\r\n", "Gift.qor", platform::vbCancel, "Deeds,Gift,01/01/2020\r\n",
         {"Gift.qor"}, nullptr},
        {"Yes replaces, one line", "Deeds,Gift,01/01/2020\r\nX,Y,1\r\nDeeds,Gift,01/01/2020\r\n", "Gift.qor",
         platform::vbYes, "Deeds,Gift," + today + "\r\nX,Y,1\r\n", {"Gift.qor"}, "Gift.qor"},
        {"a document without a line", "", "GIFT.qor", platform::vbNo, "Deeds,Gift (2)," + today + "\r\n",
         {"GIFT.qor", "Gift (2).qor"}, "Gift (2).qor"},
        {"a line without its document", "Deeds,Gift,01/01/2020\r\n", nullptr, platform::vbNo,
         "Deeds,Gift,01/01/2020\r\nDeeds,Gift (2)," + today + "\r\n", {"Gift (2).qor"}, "Gift (2).qor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before wrote; a leftover "Gift (2)" would shift the next free
        // number.
        QDir(folder).removeRecursively();
        env.write(QStringLiteral("data/SaveForm/C001/List.txt"), c.index);
        if (c.document) env.write(QStringLiteral("data/SaveForm/C001/") + QLatin1String(c.document), earlier);
        // Reopening matters as well as the new target: the document counts as newly filled again,
        // so the save must ask instead of quietly rewriting.
        EXPECT_TRUE(editor.OpenDocument(blank));
        editor.SetClientSaveTarget(data, QStringLiteral("C001"), QStringLiteral("Deeds"), QStringLiteral("Gift"));
        // The caret stands at the start after opening, so the document now reads "New Blank gift".
        editor.EditorText().SetSelText(QStringLiteral("New "));
        // Emptied just before the save, so the single box counted below is the save's own
        // question.
        dialogs.boxes.clear();
        dialogs.answers = {c.answer};
        // Save reports false only for Cancel in these cases; Yes and No both end in a written
        // document.
        EXPECT_EQ(editor.Save(), c.answer != platform::vbCancel);
        // Stops the test when no box came up, since the next lines read the first one.
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].buttons(), platform::vbYesNoCancel);
        EXPECT_TRUE(dialogs.boxes[0].prompt.contains(QStringLiteral("\"Gift\"")));
        EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C001/List.txt")), c.indexAfter);
        QStringList files = QDir(folder).entryList({QStringLiteral("*.qor")}, QDir::Files, QDir::Name);
        EXPECT_EQ(files, c.files);
        for (const QString& f : files) {
            const QByteArray bytes = env.read(QStringLiteral("data/SaveForm/C001/") + f);
            // Exactly one file may hold the new text, and on Cancel none; the others must still
            // equal the earlier bytes.
            const bool isNew = c.written && f == QLatin1String(c.written);
            if (isNew) {
                EXPECT_TRUE(bytes.contains("New Blank gift")) << f.toStdString();
            } else {
                EXPECT_EQ(bytes, earlier) << f.toStdString();
            }
        }
        if (!c.written) {
            // After Cancel the text exists only in the editor, so it has to stay marked as
            // unsaved.
            EXPECT_TRUE(editor.Document().isModified());
            continue;
        }
        // the next Save rewrites the document just written, without a question
        dialogs.boxes.clear();
        // The caret was left behind "New ", so this lands between it and "Blank gift". After a No
        // the rewritten file is the numbered one, which the editor must have kept as its path.
        editor.EditorText().SetSelText(QStringLiteral("Again "));
        ASSERT_TRUE(editor.Save());
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C001/List.txt")), c.indexAfter);
        EXPECT_TRUE(env.read(QStringLiteral("data/SaveForm/C001/") + QLatin1String(c.written)).contains("New Again "));
    }
}

TEST_F(Editor, UnpackedFormAsksForItsName)
{
    const QString data = env.path(QStringLiteral("data"));
    QDir().mkpath(env.windowsFolder() + QStringLiteral("/TEMP"));
    // A file in the Windows TEMP folder has no name worth keeping: "tmp" is not taken for the
    // form, the save path stays empty, and Save has to ask.
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("windows/TEMP/tmp.qor"), kTemplate)));
    editor.SetClientSaveTarget(data, QStringLiteral("C002"), QStringLiteral("Income Tax"));
    EXPECT_TRUE(editor.SavePath().isEmpty());
    // Set by hand so that the loop can show a refused save leaving the mark in place.
    editor.Document().setModified(true);
    // A name of blanks only is treated like an empty one. The message is shown, Save returns
    // false, and not even the client's folder is created.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        dialogs.boxes.clear();
        dialogs.inputs = {blank};
        EXPECT_FALSE(editor.Save());
        EXPECT_FALSE(QFile::exists(data + QStringLiteral("/SaveForm/C002")));
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt, "Please enter a file name; the form has not been saved.");
        EXPECT_TRUE(editor.Document().isModified());
    }
    dialogs.boxes.clear();
    dialogs.inputs = {QStringLiteral("Form 26Q")};
    ASSERT_TRUE(editor.Save());
    // value(0) gives an empty text when no prompt was recorded, so a missing question fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(dialogs.inputPrompts.value(0), "Enter File Name (Without Extension)");
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/SaveForm/C002/Form 26Q.qor")));
    EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C002/List.txt")), "Income Tax,Form 26Q," + Today().toLatin1() + "\r\n");
    // a fresh target asks again; a name that is no file name is refused
    editor.SetClientSaveTarget(data, QStringLiteral("C002"), QStringLiteral("Income Tax"));
    dialogs.inputs = {QStringLiteral("../escape")};
    // A typed name with a path in it throws, where a form name given with the target has its
    // slashes replaced, because the user can be asked for another one.
    EXPECT_THROW(editor.Save(), Error);
}

// The form's own name, given with the client's target, names the saved form
// and its line, whichever file the document came from; what a file name or a
// List.txt field cannot hold is replaced and a long name cut to fit; only no
// name at all leaves the document's own name (or the question).
TEST_F(Editor, ClientTargetSavesUnderTheFormsOwnName)
{
    const QString data = env.path(QStringLiteral("data"));
    QDir().mkpath(env.windowsFolder() + QStringLiteral("/TEMP"));
    const QString unpacked = env.write(QStringLiteral("windows/TEMP/tmp.qor"), kTemplate);
    const QString copy = Template(QStringLiteral("data/NewReport/Income Tax/frm7.qor"));
    // With ".qor" added, 251 characters make 255, the longest file name common file systems take.
    // So 260 are cut to 251.
    const QString longName(260, u'x');
    // Slashes, colons and bars become "-", a comma ";", a straight double quote "'", and other
    // forbidden characters "_". CR and LF turn into one "_" apiece, and so does a character
    // outside the ANSI code page, even the emoji that takes two UTF-16 units; a closing full stop
    // goes. Blanks are trimmed after the cut too: 250 letters and " yyyy" are cut to 251, which
    // ends in a blank, and 250 remain.
    const struct {
        QString document, formName, saved;  // saved: empty when the editor asks
    } cases[] = {
        {copy, QStringLiteral("Form of Gift Deed"), QStringLiteral("Form of Gift Deed")},
        {unpacked, QStringLiteral("Form of Gift Deed"), QStringLiteral("Form of Gift Deed")},
        {copy, QStringLiteral("  Padded name "), QStringLiteral("Padded name")},
        {copy, QStringLiteral("Deed, with a comma"), QStringLiteral("Deed; with a comma")},
        {copy, QStringLiteral("Deed of 1/2 share\\part"), QStringLiteral("Deed of 1-2 share-part")},
        {copy, QStringLiteral("Form-49C:Annual Statement | 1961"), QStringLiteral("Form-49C-Annual Statement - 1961")},
        {copy, QString::fromUtf8("no *deduction? of \u201cSalaries\u201d \"<a>\""),
         QString::fromUtf8("no _deduction_ of \u201cSalaries\u201d '_a_'")},
        {copy, QString::fromUtf8("Line\r\nbreak \u03a9 \U0001F600."), QStringLiteral("Line__break _ _")},
        {copy, longName, QString(251, u'x')},
        {copy, QString(250, u'x') + QStringLiteral(" yyyy"), QString(250, u'x')},
        {copy, QStringLiteral(" , "), QStringLiteral(";")},
        {copy, QString(), QStringLiteral("frm7")},
        {unpacked, QStringLiteral("a/b"), QStringLiteral("a-b")},
        {unpacked, QStringLiteral("  "), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formName.toStdString());
        // Without this a name used by two cases, such as "Form of Gift Deed", would raise the
        // question about replacing it.
        QDir(data + QStringLiteral("/SaveForm")).removeRecursively();
        dialogs.inputPrompts.clear();
        // An answer is ready in all cases, so a question that should not come cannot block the
        // test; the recorded prompts tell whether it came.
        dialogs.inputs = {QStringLiteral("Typed name")};
        EXPECT_TRUE(editor.OpenDocument(c.document));
        editor.SetClientSaveTarget(data, QStringLiteral("C003"), QStringLiteral("Deeds"), c.formName);
        const QString name = c.saved.isEmpty() ? QStringLiteral("Typed name") : c.saved;
        // The path is known as soon as the target is set, before anything is written, and is empty
        // exactly when Save will have to ask.
        EXPECT_EQ(editor.SavePath(), c.saved.isEmpty() ? QString() : data + "/SaveForm/C003/" + name + ".qor");
        ASSERT_TRUE(editor.Save());
        EXPECT_EQ(dialogs.inputPrompts.isEmpty(), !c.saved.isEmpty());
        QStringList files = QDir(data + QStringLiteral("/SaveForm/C003")).entryList(QDir::Files);
        // Whether the document comes before List.txt depends on its name, so both lists are sorted
        // the same way before they are compared.
        files.sort();
        QStringList expected{name + QStringLiteral(".qor"), QStringLiteral("List.txt")};
        expected.sort();
        EXPECT_EQ(files, expected);
        // The name goes into the index in the ANSI code page, which matters for the curly quotes
        // of one case.
        EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C003/List.txt")),
                  "Deeds," + platform::ToAnsi(name) + "," + Today().toLatin1() + "\r\n");
    }
}

TEST_F(Editor, UnsafeNamesAreRefusedAndNothingIsWritten)
{
    const QString data = env.path(QStringLiteral("data"));
    EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("data/Reports/Income Tax/Form 16.qor"))));
    // The code becomes a folder name, so path separators, a step upwards and a blank code are
    // refused when the target is set, not at the save. A refused call leaves no target behind.
    for (const QString& code : {QStringLiteral("../../etc"), QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("  ")})
        EXPECT_THROW(editor.SetClientSaveTarget(data, code, QStringLiteral("Income Tax")), Error) << code.toStdString();
    EXPECT_FALSE(editor.HasSaveTarget());
    EXPECT_THROW(editor.SetTemplateSaveTarget(data, QStringLiteral(".."), QStringLiteral("x")), Error);
    // Backslashes count as separators here on any platform, although some allow them in file
    // names.
    EXPECT_THROW(editor.SetTemplateSaveTarget(data, QStringLiteral("Income Tax"), QStringLiteral("..\\..\\x")), Error);
    EXPECT_FALSE(editor.HasSaveTarget());
    editor.SetEditModes(true, true, false);
    // With no target there is nowhere to write, and Save throws instead of choosing a place. The
    // checks after it show that neither folder tree was started.
    EXPECT_THROW(editor.Save(), Error);
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/SaveForm")));
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/NewReport")));
}

TEST_F(Editor, FailedSaveLeavesTheIndexAsItWas)
{
    const QString data = env.path(QStringLiteral("data"));
    env.write(QStringLiteral("data/SaveForm/C001/List.txt"), "Old,Form 1,01/01/2020\r\n");
    // A folder of the same name cannot be replaced by a file, so writing the document fails while
    // the index could still be written. A line added there would name a form that does not exist.
    QDir().mkpath(data + QStringLiteral("/SaveForm/C001/Form 16.qor"));  // a folder where the file should go
    EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("data/Reports/Income Tax/Form 16.qor"))));
    editor.SetClientSaveTarget(data, QStringLiteral("C001"), QStringLiteral("Income Tax"));
    EXPECT_THROW(editor.Save(), Error);
    EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C001/List.txt")), "Old,Form 1,01/01/2020\r\n");
}

// A disk that fills up while a filled form is saved: the earlier document and
// List.txt stay as they were, no new form is left behind, a message box names
// the file and the reason, and the status bar says nothing of "Saved".
TEST_F(Editor, AFullDiskKeepsTheEarlierFilesAndSaysWhichFailed)
{
    const QString data = env.path(QStringLiteral("data"));
    QByteArray index;
    // A line is 29 characters plus the digits of its number, so 200 lines come to 6290 bytes. That
    // is well over the limit of 4000 set below, while the small template's document stays under
    // it.
    for (int i = 0; i < 200; ++i) index += "Income Tax,Form " + QByteArray::number(i) + ",01/01/2026\r\n";
    // Over 6000 bytes, so that here the document itself fails to fit.
    const QByteArray bigTemplate = "{\\rtf1 " + QByteArray(6000, 'x') + "}";
    struct Case {
        const char* form;     // the template's name, and so the saved form's
        QByteArray rtf;
        const char* earlier;  // the earlier document of that name, if any
        const char* failing;  // the file named in the message
    } cases[] = {
        {"Form 16", kTemplate, nullptr, "List.txt"},   // the document fits, the longer index does not
        {"Form 1", kTemplate, "{\\rtf1 old}", "List.txt"},
        {"Form 49A", bigTemplate, nullptr, "Form 49A.qor"},
        {"Form 2", bigTemplate, "{\\rtf1 old}", "Form 2.qor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const QString folder = data + QStringLiteral("/SaveForm/C001");
        QDir(folder).removeRecursively();
        env.write(QStringLiteral("data/SaveForm/C001/List.txt"), index);
        if (c.earlier) env.write(QStringLiteral("data/SaveForm/C001/%1.qor").arg(c.form), c.earlier);
        EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("data/Reports/Income Tax/%1.qor").arg(c.form), c.rtf)));
        editor.SetClientSaveTarget(data, QStringLiteral("C001"), QStringLiteral("Income Tax"));
        bool flag = true;
        editor.ShowEditor(flag);
        // Edited after the window is shown, so the document is modified when the save is
        // triggered.
        editor.EditorText().SetSelText(QStringLiteral("filled "));
        auto* w = static_cast<platform::EditorWindow*>(editor.Window());
        auto* status = w->findChild<QStatusBar*>(QStringLiteral("sbEditor"));
        ASSERT_NE(status, nullptr);
        // Removes an older message, so that any "Saved" seen later would come from this save.
        status->clearMessage();
        dialogs.boxes.clear();
        // a form the index lists already is replaced on the question's Yes
        const bool listed = index.contains(QByteArray(",") + c.form + ",");
        dialogs.answers = {platform::vbYes};
        {
            // The braces confine the limit to the save itself; the checks and the next case's
            // setup need to write freely.
            FileSizeLimit full(4000);
            // Goes through the window's action because that is where a failure becomes a message
            // box. Calling Save on the editor directly would throw the Error to the caller.
            w->findChild<QAction*>(QStringLiteral("actSave"))->trigger();
        }
        EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C001/List.txt")), index);
        const QString saved = folder + QStringLiteral("/%1.qor").arg(c.form);
        if (c.earlier) EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C001/%1.qor").arg(c.form)), c.earlier);
        else EXPECT_FALSE(QFile::exists(saved));
        // The earlier document and the index, or the index alone: a partly written temporary file
        // would raise the count.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), c.earlier ? 2 : 1);
        ASSERT_EQ(dialogs.boxes.size(), listed ? 2u : 1u);
        // The last box is the failure; for a listed form the question about replacing comes before
        // it. The reason is the system's own text for exceeding a file size limit.
        EXPECT_EQ(dialogs.boxes.back().prompt,
                  QStringLiteral("Cannot write %1/%2: File too large.").arg(folder, QLatin1String(c.failing)));
        EXPECT_EQ(dialogs.boxes.back().icon(), platform::vbCritical);
        EXPECT_FALSE(status->currentMessage().contains(QStringLiteral("Saved")));
        EXPECT_TRUE(editor.Document().isModified());
        // Hidden, not closed: the document is still modified, and closing the window would ask
        // whether to save it.
        w->hide();
    }
}

// List.txt has no quoting: a name with a comma or a line break is refused where
// it is typed, and a category of that kind is refused at the save, both with why.
TEST_F(Editor, NamesThatWouldBreakTheListLineAreRefused)
{
    const QString data = env.path(QStringLiteral("data"));
    env.write(QStringLiteral("data/SaveForm/C002/List.txt"), "Income Tax,Form 1,01/01/2026\r\n");
    QDir().mkpath(env.windowsFolder() + QStringLiteral("/TEMP"));
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("windows/TEMP/tmp.qor"), kTemplate)));
    editor.SetClientSaveTarget(data, QStringLiteral("C002"), QStringLiteral("AFFIDAVIT"));
    // Comma, CR and LF are tried one at a time, so the loss of a single check shows.
    for (const QString& name : {QStringLiteral("a,b"), QStringLiteral("a\rb"), QStringLiteral("a\nb")}) {
        dialogs.inputs = {name};
        try {
            editor.Save();
            // Reached only when Save did not throw. It records the failure and lets the loop go on
            // to the next name.
            ADD_FAILURE() << "saved " << name.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.description(), "The form name \"" + name + "\" cannot be used: " + platform::kListLineRule);
        }
    }
    // Setting this category is accepted; the comma is refused only when the line is about to be
    // written, even though the typed name is good.
    editor.SetClientSaveTarget(data, QStringLiteral("C002"), QStringLiteral("Tax, Misc"));
    dialogs.inputs = {QStringLiteral("Form 2")};
    try {
        editor.Save();
        ADD_FAILURE() << "saved under Tax, Misc";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), "The form cannot be saved under the category \"Tax, Misc\": " + platform::kListLineRule);
    }
    // Neither refusal may leave a document behind, as it would have no line in the index.
    EXPECT_EQ(QDir(data + QStringLiteral("/SaveForm/C002")).entryList(QDir::Files), QStringList{"List.txt"});
    EXPECT_EQ(env.read(QStringLiteral("data/SaveForm/C002/List.txt")), "Income Tax,Form 1,01/01/2026\r\n");
    // The messages above are compared using this same constant and would match whatever it said,
    // so its wording is checked once on its own.
    EXPECT_TRUE(platform::kListLineRule.contains(QStringLiteral("comma")));
}

TEST_F(Editor, SaveTargetBelongsToItsDocument)
{
    const QString data = env.path(QStringLiteral("data"));
    const QString form = Template(QStringLiteral("data/Reports/Income Tax/Form 16.qor"));
    bool flag = true;
    // filler order: open, fill, target, show
    EXPECT_TRUE(editor.OpenDocument(form));
    editor.SetClientSaveTarget(data, QStringLiteral("C001"), QStringLiteral("Income Tax"));
    editor.ShowEditor(flag);
    EXPECT_TRUE(editor.HasSaveTarget());
    // the next use opens a document without a target: the client's is gone
    editor.SetEditModes(true, true, true);
    // Changing the modes before this does not save the old target; opening the next document is
    // what ends it. Otherwise private notes could be saved into the client's folder.
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("notes.txt"), "my notes")));
    EXPECT_FALSE(editor.HasSaveTarget());
    EXPECT_TRUE(editor.SavePath().isEmpty());
    // modify order: target, modes, open, show
    editor.SetTemplateSaveTarget(data, QStringLiteral("Income Tax"), QStringLiteral("Form 16"));
    EXPECT_TRUE(editor.OpenDocument(form));
    editor.ShowEditor(flag);
    // This target was set before the opening and must survive it. Clearing the target on opening
    // without regard to this order would break modifying templates.
    EXPECT_EQ(editor.SavePath(), data + QStringLiteral("/NewReport/Income Tax/Form 16.qor"));
    editor.Window()->close();
}

TEST_F(Editor, OpensTextInUtf8OrTheAnsiCodePage)
{
    // E9 followed by a blank is not valid UTF-8, so the file is read in the ANSI code page, where
    // E9 is é and 80 is the euro sign.
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("ansi.txt"), "caf\xE9 \x80 5\r\nline")));
    EXPECT_EQ(editor.EditorText().Text(), QString::fromUtf8("café € 5\nline"));
    // The three leading bytes are the UTF-8 byte order mark and must not appear in the text; the
    // next three are the rupee sign. The capital extension must be recognised as well.
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("utf8.TXT"), "\xEF\xBB\xBF\xE2\x82\xB9 500")));
    EXPECT_EQ(editor.EditorText().Text(), QString::fromUtf8("₹ 500"));
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("note.rtf"), "{\\rtf1 {\\b rich}\\par}")));
    EXPECT_EQ(editor.EditorText().Text(), "rich");
    EXPECT_EQ(editor.DocumentPath(), env.path(QStringLiteral("note.rtf")));
}

TEST_F(Editor, OpensUnicodeTextByItsByteOrderMark)
{
    // The last symbol of the second line lies outside the 16-bit range and is stored as two units,
    // so a reader that swaps or splits units wrongly is noticed.
    const QString text = QString::fromUtf8("Form 16 – ₹ 500\r\nसत्यापन 𝄞\r\nend");
    // Builds the bytes by hand, independent of Qt's own converters. For "F", 0x0046, little-endian
    // order gives 46 00 and big-endian 00 46, behind the mark FF FE or FE FF.
    auto utf16 = [&](bool little) {
        QByteArray b = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xFF);
            b.append(little ? lo : hi).append(little ? hi : lo);
        }
        return b;
    };
    for (bool little : {true, false}) {
        EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("unicode.txt"), utf16(little))));
        EXPECT_EQ(editor.EditorText().Text(), QString::fromUtf8("Form 16 – ₹ 500\nसत्यापन 𝄞\nend")) << little;
    }
}

TEST_F(Editor, UnreadableFilesGiveAClearErrorAndKeepTheDocument)
{
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("keep.txt"), "kept")));
    EXPECT_THROW((void)editor.OpenDocument(env.path(QStringLiteral("missing.qor"))), Error);
    try {
        // The length is given because the content has a zero byte, where a plain C string would
        // end: 9 characters and 3 control bytes are 12.
        EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("form.pdf"), QByteArray("%PDF-1.4\n\0\x01\x02", 12))));
        ADD_FAILURE() << "a PDF file opened";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("form.pdf")) << e.description().toStdString();
    }
    // Neither failure may leave a half-replaced state: text and path must still belong to the
    // document opened before.
    EXPECT_EQ(editor.EditorText().Text(), "kept");
    EXPECT_EQ(editor.DocumentPath(), env.path(QStringLiteral("keep.txt")));
}

// Fake converters on a PATH of their own: the ".doc" road runs programs by
// argument list, so a name with blanks and shell characters reaches them intact.
class WordImport : public Editor {
protected:
    // Read while the fixture is constructed, before SetUp changes the variable, so that TearDown
    // can put the old value back for the tests that follow.
    QByteArray savedPath = qgetenv("PATH");
    QString bin = env.path(QStringLiteral("bin"));
    void SetUp() override
    {
        QDir().mkpath(bin);
        qputenv("PATH", bin.toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", savedPath); }
    // Writes a shell script and makes it executable. Calling it again with the same name replaces
    // the tool.
    void Tool(const QString& name, const QByteArray& script)
    {
        const QString p = env.write(QStringLiteral("bin/") + name, "#!/bin/sh\n" + script);
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The first four bytes are the signature of the old binary Word container, and with " word"
    // the length is 9. The name has blanks, a semicolon and a command substitution, which a shell
    // would take apart, and an extra dot before the real extension.
    QString Doc() { return env.write(QStringLiteral("IT/FORM NO._16; $(x).doc"), QByteArray("\xD0\xCF\x11\xE0 word", 9)); }
};

TEST_F(WordImport, LibreOfficeConvertsToRichText)
{
    // Stands in for the converter: it logs each argument on a line of its own, remembers the one
    // after --outdir and the last one, then writes an RTF file named after the document into that
    // folder. The doubled backslashes are halved by C++ and again by printf, which leaves a single
    // one.
    Tool(QStringLiteral("libreoffice"),
         "out=\"\"; last=\"\"\n"
         "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + env.path(QStringLiteral("args.log")).toLocal8Bit() + "\"; "
         "if [ \"$prev\" = \"--outdir\" ]; then out=\"$a\"; fi; prev=\"$a\"; last=\"$a\"; done\n"
         "name=${last##*/}; name=${name%.doc}\n"
         "printf '{\\\\rtf1 From {\\\\b Word}\\\\par}' > \"$out/$name.rtf\"\n");
    // Would fail if it were run, so success shows that LibreOffice is tried first and is enough.
    Tool(QStringLiteral("catdoc"), "exit 3\n");
    const QString doc = Doc();
    EXPECT_TRUE(editor.OpenDocument(doc));
    EXPECT_EQ(editor.EditorText().Text(), "From Word");
    const QStringList args = QString::fromLocal8Bit(env.read(QStringLiteral("args.log"))).split(u'\n', Qt::SkipEmptyParts);
    // The profile setting, three conversion arguments, --outdir with its folder, and the document.
    // The folder at index 5 is not compared, as its name is not fixed.
    ASSERT_EQ(args.size(), 7);
    EXPECT_TRUE(args[0].startsWith("-env:UserInstallation=file://"));
    EXPECT_EQ(args.mid(1, 3), (QStringList{"--headless", "--convert-to", "rtf"}));
    EXPECT_EQ(args[4], "--outdir");
    EXPECT_EQ(args[6], doc);
}

TEST_F(WordImport, TheCursorIsBusyWhileAConversionRuns)
{
    // Runs for half a second, long enough for the probe at 150 milliseconds to fall in the middle.
    // The full path to sleep is needed because the PATH holds nothing but the fake tools.
    Tool(QStringLiteral("catdoc"), "/bin/sleep 0.5\nprintf 'converted\\n'\n");
    std::optional<Qt::CursorShape> during;
    QTimer probe;
    probe.setSingleShot(true);
    // Fires only if OpenDocument keeps handling events while it waits. If it blocked, the optional
    // would still be empty at the comparison and the test would fail.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const QCursor* c = QGuiApplication::overrideCursor();
        during = c ? c->shape() : Qt::ArrowCursor;
    });
    probe.start(150);
    EXPECT_TRUE(editor.OpenDocument(Doc()));
    EXPECT_EQ(editor.EditorText().Text(), "converted\n");
    EXPECT_EQ(during, Qt::WaitCursor);
    // The override cursor has to be taken off again once the conversion ends, or the whole
    // application would go on looking busy.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(WordImport, CatdocTextWhenLibreOfficeIsMissingOrFails)
{
    // Logs the arguments with a bar after each, then shifts until only the last one is left and
    // prints its file name. The log is overwritten on each run.
    Tool(QStringLiteral("catdoc"), "printf '%s|' \"$@\" > \"" + env.path(QStringLiteral("args.log")).toLocal8Bit() +
                                       "\"\nwhile [ $# -gt 1 ]; do shift; done\nprintf 'Text of %s\\n' \"${1##*/}\"\n");
    const QString doc = Doc();
    EXPECT_TRUE(editor.OpenDocument(doc));
    EXPECT_EQ(editor.EditorText().Text(), "Text of FORM NO._16; $(x).doc\n");
    EXPECT_EQ(env.read(QStringLiteral("args.log")), "-d|utf-8|-w|" + doc.toLocal8Bit() + "|");
    // a LibreOffice that crashes
    Tool(QStringLiteral("libreoffice"), "kill -SEGV $$\n");
    // Puts other text into the editor first; otherwise the text of the earlier import could pass
    // for the result of the second one.
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("keep.txt"), "kept")));
    EXPECT_TRUE(editor.OpenDocument(doc));
    EXPECT_EQ(editor.EditorText().Text(), "Text of FORM NO._16; $(x).doc\n");
}

TEST_F(WordImport, NeitherConverterIsAClearError)
{
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("keep.txt"), "kept")));
    try {
        EXPECT_TRUE(editor.OpenDocument(Doc()));
        ADD_FAILURE() << "opened without a converter";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("neither LibreOffice nor catdoc is installed")) << e.description().toStdString();
    }
    // Now both tools exist and fail. The message must give a reason for both, and for catdoc it is
    // what the tool wrote to its error output.
    Tool(QStringLiteral("libreoffice"), "kill -SEGV $$\n");
    Tool(QStringLiteral("catdoc"), "echo 'not a Word document' >&2\nexit 1\n");
    try {
        EXPECT_TRUE(editor.OpenDocument(Doc()));
        ADD_FAILURE() << "opened a broken document";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("LibreOffice: ")) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("catdoc: not a Word document")) << e.description().toStdString();
    }
    EXPECT_EQ(editor.EditorText().Text(), "kept");
}

TEST_F(WordImport, RichTextSavedAsDocNeedsNoConverter)
{
    // Recognised by its content, not by its extension. The tool folder is empty here, so an
    // attempt to convert would have ended in an error.
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("old.doc"), "{\\rtf1 saved by a word processor\\par}")));
    EXPECT_EQ(editor.EditorText().Text(), "saved by a word processor");
}

TEST_F(Editor, NewDocumentPagesAndPrinting)
{
    int value = 0;
    EXPECT_TRUE(editor.NewDocument(QStringLiteral("1"), value));
    // The second argument is an output, set according to the kind of document asked for.
    EXPECT_EQ(value, 10000);
    EXPECT_TRUE(editor.NewDocument(QStringLiteral("2"), value));
    EXPECT_EQ(value, 15398);
    editor.EditorText().SetText(QStringLiteral("Grid printout"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(env.path(QStringLiteral("out.pdf")));
    // The printer was given no orientation or margins, so what is checked afterwards comes from
    // the document made by the second call. A margin of 36 points is half an inch.
    editor.PrintTo(printer);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(printer.pageLayout().margins(QPageLayout::Point).left(), 36, 0.5);
    EXPECT_TRUE(env.read(QStringLiteral("out.pdf")).startsWith("%PDF"));
}

// Reports a missing child but still returns null, because EXPECT does not stop a test. A caller
// that goes on to use the pointer should assert it first.
template <typename T>
T* Find(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

TEST_F(Editor, WindowShowsAtOnceUnderTheHostTitleWithTheModesApplied)
{
    editor.SetHostInfo(QStringLiteral("Form Manager"), QIcon(), QStringLiteral("Form Manager"));
    EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("Reports/Income Tax/Form 16.qor"))));
    editor.SetEditModes(true, false, false);
    editor.SetClientSaveTarget(env.path(QStringLiteral("data")), QStringLiteral("C001"), QStringLiteral("Income Tax"));
    bool flag = true;
    editor.ShowEditor(flag);
    QWidget* w = editor.Window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->objectName(), "DocumentEditor");
    EXPECT_EQ(w->windowTitle(), "Qor Word Editor - Form 16 - Form Manager");
    editor.SetBrandingFlagA(true);
    EXPECT_EQ(w->windowTitle(), "Form Manager - Form 16");

    auto* text = Find<QTextEdit>(w, "txtDocument");
    ASSERT_TRUE(text);
    // The widget shows the editor's own document object, not a copy, so changes made through
    // EditorText appear without being passed on.
    EXPECT_EQ(text->document(), &editor.Document());
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_FALSE(Find<QAction>(w, "actSaveAs")->isEnabled());

    // Set while the window is open: the new modes must reach its widgets and actions at once.
    editor.SetEditModes(false, true, true);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_FALSE(Find<QAction>(w, "actBold")->isEnabled());
    EXPECT_TRUE(Find<QAction>(w, "actSaveAs")->isEnabled());
    editor.SetBrandingFlagB(true);
    EXPECT_FALSE(Find<QAction>(w, "actAbout")->isVisible());
    w->close();
}

// A document of one enormous word opens, shows with the word broken where the
// page's lines end, and is saved as the same text, nothing added; the next,
// ordinary document wraps at its words again. A million letters: laid out the
// slow way, each showing took minutes.
TEST_F(Editor, AnEnormousWordShowsAndIsSavedBackAsTheSameText)
{
    // For the RTF case, 32 of the letters go to the control word and 999,968 stay as text. The "1"
    // also stays, since the name has ended long before it and it can no longer be the word's
    // number.
    const int n = 1'000'000;
    const QByteArray word(n, 'a');
    struct Case {
        const char* file;
        QByteArray content;
        QString text;  // what the editor shows and saves
    } cases[] = {
        // the reader takes 32 letters as the control word's name, the rest as text
        {"word.qor", "{\\rtf1 \\" + word + "1 tail\\par}", QString(n - 32, u'a') + "1 tail"},
        {"word.txt", word + " tail", QString::fromLatin1(word) + " tail"},
    };
    bool flag = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(editor.OpenDocument(env.write(QString::fromLatin1(c.file), c.content)));
        editor.ShowEditor(flag);
        auto* box = Find<QTextEdit>(editor.Window(), "txtDocument");
        ASSERT_TRUE(box);
        // Painting into an image forces the window to lay out and draw, as showing it on a screen
        // would.
        editor.Window()->grab();
        // Asking for the size makes the document finish its layout, which is otherwise done
        // piecemeal; the line checks below need all of it.
        box->document()->documentLayout()->documentSize();
        // Compared inside EXPECT_TRUE so that a failure prints the length and not a million
        // letters.
        EXPECT_TRUE(editor.EditorText().Text() == c.text) << editor.EditorText().Text().size() << " characters";
        const QTextLayout* layout = box->document()->firstBlock().layout();
        // More than 1000 lines for a million letters rules out a word left unbroken; the loop then
        // holds each line to the page width.
        ASSERT_GT(layout->lineCount(), n / 1000);
        for (int i = 0; i < layout->lineCount(); ++i)
            ASSERT_LE(layout->lineAt(i).naturalTextWidth(), box->document()->textWidth()) << "line " << i;

        // Pictures of the window are stored only when this variable names a folder; the test's
        // result does not depend on them.
        const QString artifacts = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
        if (!artifacts.isEmpty() && QDir().mkpath(artifacts))
            editor.Window()->grab().save(artifacts + QStringLiteral("/editor-enormous-word-") + QString::fromLatin1(c.file) +
                                         QStringLiteral(".png"));

        const QString saved = env.path(QStringLiteral("saved-") + QString::fromLatin1(c.file));
        editor.SaveAs(saved);
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The two cases are saved in different formats. RTF is compared by its text, which the
        // reader ends with a paragraph separator, and plain text byte for byte.
        if (platform::richtext::IsRtf(bytes)) {
            QString text;
            ASSERT_TRUE(platform::richtext::ReadRtfText(bytes, text));
            EXPECT_TRUE(text == c.text + QChar::ParagraphSeparator) << text.size() << " characters";
        } else {
            EXPECT_TRUE(bytes == c.content) << bytes.size() << " bytes";
        }
    }
    // Opened in the same window after the enormous words, to show that breaking inside words does
    // not stay switched on.
    QByteArray words;
    for (int i = 0; i < 400; ++i) words += "word" + QByteArray::number(i) + ' ';
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("words.txt"), words)));
    auto* box = Find<QTextEdit>(editor.Window(), "txtDocument");
    box->document()->documentLayout()->documentSize();
    const QTextBlock block = box->document()->firstBlock();
    ASSERT_GT(block.layout()->lineCount(), 2);
    // The last line is left out because it ends with the text and not at a break. The others must
    // end with the blank between two words.
    for (int i = 0; i + 1 < block.layout()->lineCount(); ++i) {
        const QTextLine line = block.layout()->lineAt(i);
        EXPECT_EQ(block.text().at(line.textStart() + line.textLength() - 1), u' ') << "line " << i;
    }
}

TEST_F(Editor, RightClickMenuInsertsFieldMarkersWhenFieldsAreAllowed)
{
    EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("blank.txt"), "Name: ")));
    editor.SetEditModes(true, true, true);
    auto* w = static_cast<platform::EditorWindow*>(editor.Window());
    QTextCursor end(&editor.Document());
    end.movePosition(QTextCursor::End);
    // The marker is inserted at the widget's caret, so it is moved behind "Name: " first.
    w->Edit()->setTextCursor(end);

    std::unique_ptr<QMenu> menu(w->CreateContextMenu());
    auto* fields = menu->findChild<QMenu*>(QStringLiteral("mnuInsertInformation"));
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->title(), "Insert Information");
    EXPECT_TRUE(fields->isEnabled());
    QStringList labels;
    for (QAction* a : fields->actions()) labels << a->text();
    // The menu offers the labels in the same order as the list, which lets the index found in one
    // be used on the other.
    EXPECT_EQ(labels, DocumentEditor::FieldLabels());
    EXPECT_EQ(labels.size(), 46);  // the filler's 49 entries, three of them twice
    EXPECT_EQ(labels.count(QStringLiteral("Sex")), 1);
    fields->actions().at(labels.indexOf(QStringLiteral("Full Name")))->trigger();
    // The label is put between hash signs, the form the filler searches for.
    EXPECT_EQ(editor.EditorText().Text(), "Name: #Full Name#");

    // after filling, no more markers
    editor.SetEditModes(true, false, false);
    // The menu is built anew to pick up the changed modes. This deletes the old one, so the fields
    // pointer from above must not be used after it.
    menu.reset(w->CreateContextMenu());
    EXPECT_FALSE(menu->findChild<QMenu*>(QStringLiteral("mnuInsertInformation"))->isEnabled());
    // The call itself has to refuse too, as code can reach it without the disabled menu.
    editor.InsertField(QStringLiteral("PAN"));
    EXPECT_EQ(editor.EditorText().Text(), "Name: #Full Name#");
}

TEST_F(Editor, ClosingAsksToSaveChanges)
{
    const QString data = env.path(QStringLiteral("data"));
    EXPECT_TRUE(editor.OpenDocument(Template(QStringLiteral("data/Reports/Income Tax/Form 16.qor"))));
    editor.SetClientSaveTarget(data, QStringLiteral("C009"), QStringLiteral("Income Tax"));
    bool flag = true;
    editor.ShowEditor(flag);
    editor.EditorText().SetSelText(QStringLiteral("changed "));
    QWidget* w = editor.Window();

    // Cancel keeps the window open, so the edit is not lost.
    dialogs.answers = {platform::vbCancel};
    w->close();
    EXPECT_TRUE(w->isVisible());
    // No closes without writing, but the document stays modified in the editor; that is why the
    // next close asks again.
    dialogs.answers = {platform::vbNo};
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/SaveForm/C009/Form 16.qor")));

    editor.ShowEditor(flag);
    dialogs.answers = {platform::vbYes};
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/SaveForm/C009/Form 16.qor")));
    // One question for each of the three closes, and no further box from the save itself.
    EXPECT_EQ(dialogs.boxes.size(), 3u);
    EXPECT_EQ(dialogs.boxes[0].prompt, "Do you want to save the changes to the document?");
}

}  // namespace
