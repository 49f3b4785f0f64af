// The one step before the editor takes another document: what the user
// changed is offered for saving, and Cancel keeps it as it was.
#include "support/FakeDialogs.h"
#include "support/TestEnv.h"

#include "platform/editor/DocumentEditor.h"
#include "platform/editor/EditorWindow.h"
#include "platform/editor/FindReplace.h"
#include "platform/richtext/Rtf.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>

using platform::DocumentEditor;

namespace {

const QString kQuestion = QStringLiteral("Do you want to save the changes to the document?");

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

class TakingADocument : public ::testing::Test {
public:
    TestEnv env;
    FakeDialogs dialogs;
    DocumentEditor editor;

    platform::EditorWindow* Window() { return static_cast<platform::EditorWindow*>(editor.Window()); }
    QTextEdit* Text() { return Window()->Edit(); }
    void Show()
    {
        bool flag = true;
        editor.ShowEditor(flag);
        QApplication::setActiveWindow(Window());
        Text()->setFocus();
    }
    // A template opened for modification and shown, its target under the data root.
    void ShowTemplate(const QString& category, const QString& name, const QByteArray& rtf)
    {
        editor.SetTemplateSaveTarget(env.path(QStringLiteral("data")), category, name);
        editor.SetEditModes(true, true, false);
        ASSERT_TRUE(editor.OpenDocument(env.write(QStringLiteral("data/Reports/") + category + u'/' + name + ".qor", rtf)));
        Show();
    }
    QString Other() { return env.write(QStringLiteral("other.txt"), "The other document"); }
    QString NewReport(const QString& category, const QString& name)
    {
        return env.path(QStringLiteral("data/NewReport/") + category + u'/' + name + ".qor");
    }
};

}  // namespace

// Typing, pasting, formatting, Replace and an inserted field are the user's
// changes: each is asked about before another document comes.
TEST_F(TakingADocument, WhatTheUserDidIsAskedAbout)
{
    const struct {
        const char* name;
        std::function<void(TakingADocument&)> act;
    } changes[] = {
        {"typing", [](TakingADocument& t) { QTest::keyClicks(t.Text(), QStringLiteral("Witness ")); }},
        {"pasting",
         [](TakingADocument& t) {
             QGuiApplication::clipboard()->setText(QStringLiteral("pasted clause"));
             t.Window()->findChild<QAction*>(QStringLiteral("actPaste"))->trigger();
         }},
        {"bold",
         [](TakingADocument& t) {
             t.Text()->selectAll();
             t.Window()->findChild<QAction*>(QStringLiteral("actBold"))->trigger();
         }},
        {"centred",
         [](TakingADocument& t) { t.Window()->findChild<QAction*>(QStringLiteral("actAlignCenter"))->trigger(); }},
        {"Replace",
         [](TakingADocument& t) {
             platform::FindReplaceDialog* box = t.Window()->FindBox();
             box->Open(true);
             box->findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(QStringLiteral("deed"));
             box->findChild<QLineEdit*>(QStringLiteral("txtReplace"))->setText(QStringLiteral("agreement"));
             QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("cmdReplaceAll")), Qt::LeftButton);
             box->close();
         }},
        {"a field inserted", [](TakingADocument& t) { t.editor.InsertField(QStringLiteral("PAN")); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        dialogs.boxes.clear();
        ASSERT_TRUE(editor.OpenDocument(env.write(QStringLiteral("deed.txt"), "This deed is made today.")));
        Show();
        c.act(*this);
        ASSERT_TRUE(editor.Document().isModified());
        const QString text = editor.Document().toHtml();
        dialogs.answers = {platform::vbCancel};
        EXPECT_FALSE(editor.OpenDocument(Other()));
        ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.prompts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.boxes[0].prompt, kQuestion);
        EXPECT_EQ(dialogs.boxes[0].buttons(), platform::vbYesNoCancel);
        // the box names the document it asks about
        EXPECT_EQ(dialogs.boxes[0].title, Window()->windowTitle());
        EXPECT_TRUE(dialogs.boxes[0].title.contains(QStringLiteral("deed"))) << dialogs.boxes[0].title.toStdString();
        EXPECT_EQ(editor.Document().toHtml(), text);
        EXPECT_TRUE(editor.DocumentPath().endsWith(QStringLiteral("deed.txt")));
        editor.Document().setModified(false);
    }
}

// What the road that opened a document did to it before showing it (the
// filler's replacements, the marks of a search, a printout built in it) is the
// document as opened: the next document comes without a question. So does one
// taken while the editor is not shown, and one the user only looked at.
TEST_F(TakingADocument, TheRoadsOwnWorkAndAnUntouchedDocumentAreNotAskedAbout)
{
    const QString form = env.write(QStringLiteral("form.qor"), "{\\rtf1 Name: #Full Name# PAN #PAN#\\par}");
    ASSERT_TRUE(editor.OpenDocument(form));
    auto& t = editor.EditorText();
    for (const char* marker : {"#Full Name#", "#PAN#"}) {
        ASSERT_GT(t.Find(QString::fromLatin1(marker), 1, 16), 0);
        t.SetSelText(QStringLiteral("Asha Rao"));
    }
    ASSERT_GT(t.Find(QStringLiteral("Asha"), 1, 0), 0);
    t.SetTextBkColor(0x0000FFFFu);
    editor.SetEditModes(true, false, false);
    editor.SetClientSaveTarget(env.path(QStringLiteral("data")), QStringLiteral("C001"), QStringLiteral("AFFIDAVIT"),
                               QStringLiteral("Form"));
    Show();
    t.SetSelStart(0);
    EXPECT_EQ(t.Text(), QStringLiteral("Name: Asha Rao PAN Asha Rao"));
    // looked at: the caret moved, text selected, the find box used
    Text()->moveCursor(QTextCursor::End);
    Text()->selectAll();
    EXPECT_TRUE(editor.OpenDocument(Other()));

    int width = 0;
    ASSERT_TRUE(editor.NewDocument(QStringLiteral("2"), width));
    t.SetSelText(QStringLiteral("A printout"));
    Show();
    EXPECT_TRUE(editor.OpenDocument(form));
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(" | ").toStdString();

    // closed with No: the user has answered for it already
    QTest::keyClicks(Text(), QStringLiteral("typed"));
    dialogs.answers = {platform::vbNo};
    EXPECT_TRUE(editor.CloseEditor());
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(editor.OpenDocument(Other()));
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(t.Text(), QStringLiteral("The other document"));
}

// Cancel keeps the document as it was, its text, caret and undo history, with
// its own modes and target, also when the road had set others for the next
// document; the next document is not taken, and a new document's width is untouched.
TEST_F(TakingADocument, CancelKeepsTheDocumentItsCaretUndoModesAndTarget)
{
    const QByteArray rtf = "{\\rtf1 Gift of a piece of land.\\par}";
    ShowTemplate(QStringLiteral("GIFT"), QStringLiteral("frm12"), rtf);
    Text()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Text(), QStringLiteral(" Witness one."));
    Text()->moveCursor(QTextCursor::StartOfLine);
    QTest::keyClick(Text(), Qt::Key_Right);
    const int caret = Text()->textCursor().position();
    const QString text = editor.Document().toPlainText();
    const QString caption = Window()->windowTitle();
    const QString target = editor.SavePath();
    ASSERT_EQ(target, NewReport(QStringLiteral("GIFT"), QStringLiteral("frm12")));

    for (int road = 0; road < 2; ++road) {
        SCOPED_TRACE(road == 0 ? "OpenDocument" : "NewDocument");
        dialogs.boxes.clear();
        dialogs.answers = {platform::vbCancel};
        // what a road sets before it opens: another target and modes
        editor.SetTemplateSaveTarget(env.path(QStringLiteral("data")), QStringLiteral("AFFIDAVIT"), QStringLiteral("frm18"));
        editor.SetEditModes(true, true, true);
        int width = -1;
        if (road == 0) EXPECT_FALSE(editor.OpenDocument(Other()));
        else EXPECT_FALSE(editor.NewDocument(QStringLiteral("1"), width));
        EXPECT_EQ(width, -1);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(editor.Document().toPlainText(), text);
        EXPECT_EQ(Text()->document(), &editor.Document());
        EXPECT_EQ(Text()->textCursor().position(), caret);
        EXPECT_TRUE(editor.Document().isModified());
        EXPECT_EQ(editor.SavePath(), target);
        EXPECT_FALSE(editor.AllowSaveAs());
        EXPECT_EQ(Window()->windowTitle(), caption);
        EXPECT_TRUE(editor.DocumentPath().endsWith(QStringLiteral("frm12.qor")));
        EXPECT_FALSE(QFile::exists(target));
    }
    // the undo history is whole: undone, the document is the template as opened
    ASSERT_TRUE(editor.Document().isUndoAvailable());
    while (editor.Document().isUndoAvailable()) Text()->undo();
    EXPECT_EQ(editor.Document().toPlainText(), QStringLiteral("Gift of a piece of land."));
    EXPECT_FALSE(editor.Document().isModified());
}

// Yes saves the document on show to its own target, never to the one a road
// set for the next document, which the next document then has; No drops the
// changes and writes nothing.
TEST_F(TakingADocument, YesSavesToTheDocumentsOwnTargetNoDropsIt)
{
    for (const int answer : {platform::vbYes, platform::vbNo}) {
        SCOPED_TRACE(answer == platform::vbYes ? "Yes" : "No");
        QFile::remove(NewReport(QStringLiteral("GIFT"), QStringLiteral("frm12")));
        ShowTemplate(QStringLiteral("GIFT"), QStringLiteral("frm12"), "{\\rtf1 Gift deed.\\par}");
        QTest::keyClicks(Text(), QStringLiteral("Donor: A. "));
        const QByteArray bytes = platform::richtext::WriteRtf(editor.Document());
        dialogs.boxes.clear();
        dialogs.answers = {answer};
        editor.SetTemplateSaveTarget(env.path(QStringLiteral("data")), QStringLiteral("AFFIDAVIT"), QStringLiteral("frm18"));
        editor.SetEditModes(true, true, true);
        EXPECT_TRUE(editor.OpenDocument(Other()));
        EXPECT_EQ(dialogs.boxes.size(), 1u);
        if (answer == platform::vbYes) EXPECT_EQ(Read(NewReport(QStringLiteral("GIFT"), QStringLiteral("frm12"))), bytes);
        else EXPECT_FALSE(QFile::exists(NewReport(QStringLiteral("GIFT"), QStringLiteral("frm12"))));
        EXPECT_FALSE(QFile::exists(NewReport(QStringLiteral("AFFIDAVIT"), QStringLiteral("frm18"))));
        EXPECT_EQ(editor.EditorText().Text(), QStringLiteral("The other document"));
        EXPECT_FALSE(editor.Document().isModified());
        EXPECT_EQ(editor.SavePath(), NewReport(QStringLiteral("AFFIDAVIT"), QStringLiteral("frm18")));
        EXPECT_TRUE(editor.AllowSaveAs());
    }
}

// Yes whose save does not happen (Save As cancelled, a file that cannot be
// written) keeps the document and its text; the next one is not taken.
TEST_F(TakingADocument, YesWithoutASaveKeepsTheDocument)
{
    // a new document: Yes asks where, and the user cancels that box
    int width = 0;
    ASSERT_TRUE(editor.NewDocument(QStringLiteral("1"), width));
    Show();
    QTest::keyClicks(Text(), QStringLiteral("Dear Sir,"));
    dialogs.answers = {platform::vbYes};
    dialogs.files = {QString()};
    EXPECT_FALSE(editor.OpenDocument(Other()));
    EXPECT_EQ(dialogs.fileBoxes.size(), 1u);
    EXPECT_EQ(editor.EditorText().Text(), QStringLiteral("Dear Sir,"));
    EXPECT_TRUE(editor.Document().isModified());
    EXPECT_TRUE(editor.DocumentPath().isEmpty());

    // a template whose folder cannot be made (a file stands where it goes)
    env.write(QStringLiteral("data/NewReport/GIFT"), "not a folder");
    editor.Document().setModified(false);
    ShowTemplate(QStringLiteral("GIFT"), QStringLiteral("frm12"), "{\\rtf1 Gift deed.\\par}");
    QTest::keyClicks(Text(), QStringLiteral("Donee: B. "));
    dialogs.boxes.clear();
    dialogs.answers = {platform::vbYes};
    EXPECT_FALSE(editor.OpenDocument(Other()));
    ASSERT_EQ(dialogs.boxes.size(), 2u) << dialogs.prompts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.boxes[0].prompt, kQuestion);
    EXPECT_EQ(dialogs.boxes[1].icon(), platform::vbCritical);
    EXPECT_TRUE(dialogs.boxes[1].prompt.contains(QStringLiteral("GIFT"))) << dialogs.boxes[1].prompt.toStdString();
    EXPECT_TRUE(editor.EditorText().Text().startsWith(QStringLiteral("Donee: B. Gift deed.")));
    EXPECT_TRUE(editor.Document().isModified());
    EXPECT_EQ(editor.SavePath(), NewReport(QStringLiteral("GIFT"), QStringLiteral("frm12")));
    // then No lets it go
    dialogs.answers = {platform::vbNo};
    EXPECT_TRUE(editor.OpenDocument(Other()));
    EXPECT_EQ(editor.EditorText().Text(), QStringLiteral("The other document"));
}

// A road that asks before it closes other windows (a main-window command) and
// then opens: after No the open asks nothing more, unless the user changed the
// document since or it was shown anew.
TEST_F(TakingADocument, NoIsAskedOnceForTheSameChanges)
{
    ASSERT_TRUE(editor.OpenDocument(env.write(QStringLiteral("deed.txt"), "This deed")));
    Show();
    QTest::keyClicks(Text(), QStringLiteral("Typed "));
    dialogs.answers = {platform::vbNo};
    EXPECT_TRUE(editor.OfferToSaveChanges());
    EXPECT_TRUE(editor.OfferToSaveChanges());
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    // typed further: asked again
    QTest::keyClicks(Text(), QStringLiteral("more "));
    dialogs.answers = {platform::vbNo};
    EXPECT_TRUE(editor.OfferToSaveChanges());
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    // shown anew: asked again; Cancel keeps it
    Show();
    dialogs.answers = {platform::vbCancel};
    EXPECT_FALSE(editor.OpenDocument(Other()));
    EXPECT_EQ(dialogs.boxes.size(), 3u);
    EXPECT_EQ(editor.EditorText().Text(), QStringLiteral("Typed more This deed"));
    dialogs.answers = {platform::vbNo};
    EXPECT_TRUE(editor.OfferToSaveChanges());
    EXPECT_TRUE(editor.OpenDocument(Other()));
    EXPECT_EQ(dialogs.boxes.size(), 4u);
    EXPECT_EQ(editor.EditorText().Text(), QStringLiteral("The other document"));
}
