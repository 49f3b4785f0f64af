// A practitioner's filled forms, saved, saved again, filled again, reopened
// and deleted through the windows he uses (the client list, the forms window,
// the saved-forms window and the editor), on the sample data set and the
// shipped catalogue; the client's folder and its List.txt are read after
// every step.
#include "FormsFixture.h"

#include "controls/cmd.h"
#include "forms/ClientWindows.h"
#include "forms/frmList.h"
#include "forms/frmsave.h"
#include "platform/client/ClientTables.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/editor/SavedFormsIndex.h"
#include "platform/grid/FlexGrid.h"
#include "platform/text/Ansi.h"
#include "platform/ui/Dialogs.h"
#include "shell/ClientFields.h"
#include "shell/Components.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"
#include "support/FormsSteps.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextEdit>
#include <map>

namespace {

QByteArray Today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1(); }

void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Shipped forms with a template in the sample data set.
const QString kAffidavit = QStringLiteral("SIMPLE AFFIDAVIT");  // AFFIDAVIT, frm18
const QString kGift = QStringLiteral("GIFT OF A PIECE OF LAND");  // GIFT, frm12
// Two names with a comma whose templates are both "frm5", in two categories.
const QString kIndemnity =
    QStringLiteral("INDEMNITY BY HEIRS FOR RELEASE OF PROVIDENT FUNDS, GRATUITY OF A DECEASED EMPLOYEE WITHOUT PRODUCTION");
const QString kSale = QStringLiteral(
    "AGREEMENT FOR SALE OF FLAT BY A FLAT PURCHASER, WHEN CO-OPERATIVE SOCIETY HAS NOT BEEN FORMED AND FLAT IS NOT READY");

}  // namespace

class FilledForms : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        forms::RegisterClientWindows();
        platform::client::CreateClientTables(shell::ObjConnection());
        Exec(QStringLiteral("insert into listfill (cType, cCode, cName) values ('Status', '01', 'Individual')"));
        AddClient(QStringLiteral("C001"), QStringLiteral("Asha"));
        AddClient(QStringLiteral("C002"), QStringLiteral("Kiran"));
    }

    void AddClient(const QString& code, const QString& name)
    {
        const QStringList cols{QStringLiteral("cCodeNo"), QStringLiteral("cName"), QStringLiteral("cStatus"),
                               QStringLiteral("cPAN")};
        const QVariantList vals{code, name, QStringLiteral("01"), QStringLiteral("ABCDE1234F")};
        QStringList exprs;
        for (const QString& col : cols) {
            QString q = QStringLiteral("?");
            exprs << (shell::IsEncodedClientColumn(col) ? shell::EncodeFieldExpr(q, QStringLiteral("False")) : q);
        }
        Exec(QStringLiteral("insert into listemp (%1) values (%2)").arg(cols.join(u','), exprs.join(u',')), vals);
    }

    QMdiArea* Area() const { return shell::MainWindow().MdiArea(); }
    template <typename T>
    T* Child(const QString& name) const
    {
        for (QMdiSubWindow* sub : Area()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name) return qobject_cast<T*>(sub->widget());
        return nullptr;
    }

    // Filled Forms, then a double-click on the client's row of the client list.
    void PickClient(const QString& code)
    {
        RunCommand(QStringLiteral("mnufilled"));
        Settle();
        auto* list = Child<forms::frmList>(QStringLiteral("frmList"));
        ASSERT_NE(list, nullptr);
        ASSERT_NO_FATAL_FAILURE(DoubleClickClientRow(*list, code));
        Settle();
    }

    forms::frmsave* SavedForms(const QString& code)
    {
        PickClient(code);
        return Child<forms::frmsave>(QStringLiteral("frmsave"));
    }

    // The form filled for the client, from the forms window (through New Form
    // when the client has saved forms already), shown in the editor.
    void Fill(const QString& code, const QString& category, const QString& form)
    {
        PickClient(code);
        if (auto* saved = Child<forms::frmsave>(QStringLiteral("frmsave"))) {
            QTest::mouseClick(saved->Command1(), Qt::LeftButton);
            Settle();
        }
        forms::frmform* w = Window();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(SelectCategory(w, category)) << category.toStdString();
        ASSERT_TRUE(SelectForm(w, form)) << form.toStdString();
        w->Grid_DblClick();
        Settle();
        ASSERT_TRUE(Editor()->isVisible());
    }

    QWidget* Editor() { return shell::ObjEditor().Window(); }
    // Types at the caret of the editor's document.
    void Type(const QString& text)
    {
        auto* edit = Editor()->findChild<QTextEdit*>(QStringLiteral("txtDocument"));
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, text);
    }
    void Press(const char* action)
    {
        auto* a = Editor()->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
        Settle();
    }
    QString EditorText() { return shell::ObjEditor().Document().toPlainText(); }

    QString Folder(const QString& code) const { return shell::DataPath + QStringLiteral("/SaveForm/") + code; }
    QByteArray Index(const QString& code) const
    {
        QFile f(Folder(code) + QStringLiteral("/List.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    void WriteIndex(const QString& code, const QByteArray& bytes)
    {
        QFile f(Folder(code) + QStringLiteral("/List.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The folder's files but List.txt, sorted.
    QStringList Documents(const QString& code) const
    {
        QStringList files = QDir(Folder(code)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeAll(QStringLiteral("List.txt"));
        return files;
    }
    QString DocumentText(const QString& code, const QString& file)
    {
        EXPECT_TRUE(shell::ObjEditor().OpenDocument(Folder(code) + u'/' + file));
        return EditorText();
    }
    static QStringList Listed(forms::frmsave* s)
    {
        QStringList out;
        for (int r = 1; r < s->Grid()->Rows(); ++r) out << s->Grid()->TextMatrix(r, 1);
        return out;
    }
    static int RowOf(forms::frmsave* s, const QString& form)
    {
        for (int r = 1; r < s->Grid()->Rows(); ++r)
            if (s->Grid()->TextMatrix(r, 1) == form) return r;
        return -1;
    }
    // Opens a listed form from the saved-forms window, as a double-click does.
    void Reopen(const QString& code, const QString& form)
    {
        forms::frmsave* s = SavedForms(code);
        ASSERT_NE(s, nullptr);
        const int row = RowOf(s, form);
        ASSERT_GT(row, 0) << form.toStdString();
        s->Grid()->SetRow(row);
        s->Grid_DblClick();
        Settle();
        ASSERT_TRUE(Editor()->isVisible());
    }
    static QByteArray Line(const QString& category, const QString& form, const QByteArray& date = Today())
    {
        return platform::ToAnsi(category + u',' + form + u',') + date + "\r\n";
    }
};

// Item: a second and third Save of the same filled form rewrite its one
// document and keep its one line, dated by the last save.
TEST_F(FilledForms, SavingAgainKeepsOneDocumentAndOneLine)
{
    Fill(QStringLiteral("C001"), QStringLiteral("AFFIDAVIT"), kAffidavit);
    Type(QStringLiteral("Witness: Ravi. "));
    Press("actSave");
    const QString file = kAffidavit + QStringLiteral(".qor");
    EXPECT_EQ(Documents(QStringLiteral("C001")), QStringList{file});
    EXPECT_EQ(Index(QStringLiteral("C001")), Line(QStringLiteral("AFFIDAVIT"), kAffidavit));

    Type(QStringLiteral("Second. "));
    Press("actSave");
    EXPECT_EQ(Documents(QStringLiteral("C001")), QStringList{file});
    EXPECT_EQ(Index(QStringLiteral("C001")), Line(QStringLiteral("AFFIDAVIT"), kAffidavit));

    // the line as an earlier day's save left it takes this save's date
    WriteIndex(QStringLiteral("C001"), Line(QStringLiteral("AFFIDAVIT"), kAffidavit, "01/01/2026"));
    Type(QStringLiteral("Third. "));
    Press("actSave");
    EXPECT_EQ(Documents(QStringLiteral("C001")), QStringList{file});
    EXPECT_EQ(Index(QStringLiteral("C001")), Line(QStringLiteral("AFFIDAVIT"), kAffidavit));
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(u'|').toStdString();

    forms::frmsave* s = SavedForms(QStringLiteral("C001"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Listed(s), QStringList{kAffidavit});
    EXPECT_TRUE(DocumentText(QStringLiteral("C001"), file).startsWith(QStringLiteral("Witness: Ravi. Second. Third. ")));
}

// Item: the same form filled again for the same client asks before it
// replaces the earlier one: No keeps both, Cancel writes nothing, Yes replaces.
TEST_F(FilledForms, FillingAgainAsksToReplaceOrKeepBoth)
{
    const QString code = QStringLiteral("C001");
    const QString first = kAffidavit + QStringLiteral(".qor"), second = kAffidavit + QStringLiteral(" (2).qor");
    Fill(code, QStringLiteral("AFFIDAVIT"), kAffidavit);
    Type(QStringLiteral("Witness: Ravi. "));
    Press("actSave");
    const QByteArray one = Line(QStringLiteral("AFFIDAVIT"), kAffidavit);
    ASSERT_EQ(Index(code), one);

    // No: both kept, the new one under the next name with a line of its own
    Fill(code, QStringLiteral("AFFIDAVIT"), kAffidavit);
    Type(QStringLiteral("Second copy. "));
    dialogs.boxes.clear();
    dialogs.answers = {platform::vbNo};
    Press("actSave");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].buttons(), platform::vbYesNoCancel);
    EXPECT_TRUE(dialogs.boxes[0].style & platform::vbDefaultButton2) << "No, keeping both, is the default";
    EXPECT_TRUE(dialogs.boxes[0].prompt.contains(u'"' + kAffidavit + u'"'));
    EXPECT_TRUE(dialogs.boxes[0].prompt.contains(u'"' + kAffidavit + QStringLiteral(" (2)\"")));
    EXPECT_EQ(Documents(code), QStringList({second, first}));
    const QByteArray two = one + Line(QStringLiteral("AFFIDAVIT"), kAffidavit + QStringLiteral(" (2)"));
    EXPECT_EQ(Index(code), two);
    EXPECT_TRUE(DocumentText(code, first).startsWith(QStringLiteral("Witness: Ravi. ")));
    EXPECT_TRUE(DocumentText(code, second).startsWith(QStringLiteral("Second copy. ")));

    // Cancel: nothing written, the document keeps its changes
    Fill(code, QStringLiteral("AFFIDAVIT"), kAffidavit);
    Type(QStringLiteral("Third fill. "));
    dialogs.boxes.clear();
    dialogs.answers = {platform::vbCancel};
    Press("actSave");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(Documents(code), QStringList({second, first}));
    EXPECT_EQ(Index(code), two);
    EXPECT_TRUE(shell::ObjEditor().Document().isModified());

    // Yes: the first one replaced, still one line for it
    dialogs.boxes.clear();
    dialogs.answers = {platform::vbYes};
    Press("actSave");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(Documents(code), QStringList({second, first}));
    EXPECT_EQ(Index(code), two);
    EXPECT_TRUE(EditorText().startsWith(QStringLiteral("Third fill. ")));
    EXPECT_TRUE(DocumentText(code, first).startsWith(QStringLiteral("Third fill. ")));
    EXPECT_TRUE(DocumentText(code, second).startsWith(QStringLiteral("Second copy. ")));

    // another client's form of that name is no question
    Fill(QStringLiteral("C002"), QStringLiteral("AFFIDAVIT"), kAffidavit);
    dialogs.boxes.clear();
    Press("actSave");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(Documents(QStringLiteral("C002")), QStringList{first});
}

// Item: forms whose names cannot be file names are saved and listed under a
// cleaned form of the name, each in a file of its own, not as their template's
// "frmN" (two categories' "frm5" met in one file).
TEST_F(FilledForms, NamesThatCannotBeFileNamesAreSavedUnderACleanedName)
{
    const QString code = QStringLiteral("C001");
    const QString indemnity = QStringLiteral(
        "INDEMNITY BY HEIRS FOR RELEASE OF PROVIDENT FUNDS; GRATUITY OF A DECEASED EMPLOYEE WITHOUT PRODUCTION");
    const QString sale = QStringLiteral(
        "AGREEMENT FOR SALE OF FLAT BY A FLAT PURCHASER; WHEN CO-OPERATIVE SOCIETY HAS NOT BEEN FORMED AND FLAT IS NOT READY");
    Fill(code, QStringLiteral("INDEMNITY"), kIndemnity);
    Type(QStringLiteral("Indemnity text. "));
    Press("actSave");
    EXPECT_EQ(Documents(code), QStringList{indemnity + QStringLiteral(".qor")});
    EXPECT_EQ(Index(code), Line(QStringLiteral("INDEMNITY"), indemnity));

    Fill(code, QStringLiteral("SALE"), kSale);
    Type(QStringLiteral("Sale text. "));
    Press("actSave");
    EXPECT_EQ(Documents(code), QStringList({sale + QStringLiteral(".qor"), indemnity + QStringLiteral(".qor")}));
    EXPECT_EQ(Index(code), Line(QStringLiteral("INDEMNITY"), indemnity) + Line(QStringLiteral("SALE"), sale));

    // a name too long for a file name is cut to what one takes
    const QString audit = Text(QStringLiteral("select frmname from FM_Forms where frmpath='Form10BB'"));
    ASSERT_GT(audit.toUtf8().size(), 255);
    Fill(code, QStringLiteral("INCOME TAX"), audit.toUpper());  // the forms window lists names in capitals
    Type(QStringLiteral("Audit text. "));
    Press("actSave");
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(u'|').toStdString();
    const QStringList docs = Documents(code);
    ASSERT_EQ(docs.size(), 3);
    const QString cut = docs[1];
    EXPECT_TRUE(cut.startsWith(
        QStringLiteral("Form-10BB-Audit report under section 10(23C) of the Income-tax Act; 1961; in the ")))
        << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(QStringLiteral(".qor")));
    EXPECT_LE(cut.toUtf8().size(), 255);
    EXPECT_GE(cut.toUtf8().size(), 250);
    EXPECT_EQ(Index(code), Line(QStringLiteral("INDEMNITY"), indemnity) + Line(QStringLiteral("SALE"), sale) +
                               Line(QStringLiteral("INCOME TAX"), cut.chopped(4)));

    // listed under those names, each opening its own text
    forms::frmsave* s = SavedForms(code);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Listed(s), QStringList({indemnity, sale, cut.chopped(4)}));
    const std::pair<QString, QString> opened[] = {
        {indemnity, "Indemnity text. "}, {sale, "Sale text. "}, {cut.chopped(4), "Audit text. "}};
    for (const auto& [form, text] : opened) {
        s->Grid()->SetRow(RowOf(s, form));
        s->Command2_Click();
        EXPECT_TRUE(EditorText().startsWith(text)) << form.toStdString();
    }
}

// Item: a form reopened from the saved-forms window saves back to its own
// document with Save (its line kept, dated anew); Save As adds ".qor" to a
// name typed without an extension.
TEST_F(FilledForms, AReopenedFormSavesBackToItsOwnDocument)
{
    const QString code = QStringLiteral("C001");
    const QString file = kGift + QStringLiteral(".qor");
    Fill(code, QStringLiteral("GIFT"), kGift);
    Type(QStringLiteral("Gift deed. "));
    Press("actSave");
    // an earlier day's line, another form's line, and the same line again as
    // an earlier version's repeated saves left it
    const QByteArray other = "AFFIDAVIT,Old form,02/01/2026\r\n";
    WriteIndex(code, Line(QStringLiteral("GIFT"), kGift, "01/01/2026") + other +
                         Line(QStringLiteral("GIFT"), kGift, "01/01/2026"));

    shell::ObjEditor().Window()->hide();
    Reopen(code, kGift);
    Type(QStringLiteral("Edited. "));
    dialogs.boxes.clear();
    dialogs.fileBoxes.clear();
    Press("actSave");
    EXPECT_TRUE(dialogs.fileBoxes.empty());
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(u'|').toStdString();
    EXPECT_EQ(Documents(code), QStringList{file});
    EXPECT_EQ(Index(code), Line(QStringLiteral("GIFT"), kGift) + other);
    EXPECT_TRUE(DocumentText(code, file).startsWith(QStringLiteral("Edited. Gift deed. ")));

    // Save As (offered after a blank form's opening) with a name typed without
    // an extension writes a ".qor" document
    RunCommand(QStringLiteral("mnublank"));
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(SelectCategory(Window(), QStringLiteral("AFFIDAVIT")));
    ASSERT_TRUE(SelectForm(Window(), QStringLiteral("FOR THE CONDONATION OF DELAY IN FILING THE APPEAL BEFORE THE TRIBUNAL")));
    Window()->Grid_DblClick();
    Reopen(code, kGift);
    dialogs.files = {Folder(code) + QStringLiteral("/My copy")};
    Press("actSaveAs");
    EXPECT_EQ(Documents(code), QStringList({file, QStringLiteral("My copy.qor")}));
    EXPECT_TRUE(DocumentText(code, QStringLiteral("My copy.qor")).startsWith(QStringLiteral("Edited. Gift deed. ")));
    EXPECT_EQ(Index(code), Line(QStringLiteral("GIFT"), kGift) + other);
    // a second one of that name is asked about; No writes nothing
    Reopen(code, kGift);
    Type(QStringLiteral("Not this. "));
    dialogs.files = {Folder(code) + QStringLiteral("/My copy")};
    dialogs.boxes.clear();
    dialogs.answers = {platform::vbNo};
    Press("actSaveAs");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("My copy.qor already exists.\nDo you want to replace it?"));
    EXPECT_FALSE(DocumentText(code, QStringLiteral("My copy.qor")).contains(QStringLiteral("Not this.")));

    // a line an earlier version wrote for a name holding a comma opens and
    // saves back to that name's document
    {
        QFile f(Folder(code) + QStringLiteral("/a,b.qor"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 Comma form}");
    }
    WriteIndex(code, "AFFIDAVIT,a,b,31/12/2026\r\n" + other);
    Reopen(code, QStringLiteral("a"));
    EXPECT_TRUE(EditorText().startsWith(QStringLiteral("Comma form")));
    Type(QStringLiteral("Kept. "));
    Press("actSave");
    EXPECT_EQ(Index(code), "AFFIDAVIT,a,b," + Today() + "\r\n" + other);
    EXPECT_TRUE(DocumentText(code, QStringLiteral("a,b.qor")).startsWith(QStringLiteral("Kept. Comma form")));
}

// The working day: two clients, three forms (one whose name cannot be a file
// name), filled, saved twice, filled again keeping both, reopened, edited,
// saved, one deleted; after a restart every document the user saved is listed
// once and opens with the text last saved, and no file is left unlisted.
TEST_F(FilledForms, AWorkingDay)
{
    const QString c1 = QStringLiteral("C001"), c2 = QStringLiteral("C002");
    const QString indemnity = QStringLiteral(
        "INDEMNITY BY HEIRS FOR RELEASE OF PROVIDENT FUNDS; GRATUITY OF A DECEASED EMPLOYEE WITHOUT PRODUCTION");
    const QString affidavit2 = kAffidavit + QStringLiteral(" (2)");

    // C001: an affidavit, saved twice
    Fill(c1, QStringLiteral("AFFIDAVIT"), kAffidavit);
    Type(QStringLiteral("Witness: Ravi. "));
    Press("actSave");
    Type(QStringLiteral("Place: Pune. "));
    Press("actSave");
    EXPECT_EQ(Documents(c1), QStringList{kAffidavit + ".qor"});
    EXPECT_EQ(Index(c1), Line("AFFIDAVIT", kAffidavit));

    // C001: a gift deed
    Fill(c1, QStringLiteral("GIFT"), kGift);
    Type(QStringLiteral("Gift to Meera. "));
    Press("actSave");
    EXPECT_EQ(Documents(c1), QStringList({kGift + ".qor", kAffidavit + ".qor"}));
    EXPECT_EQ(Index(c1), Line("AFFIDAVIT", kAffidavit) + Line("GIFT", kGift));

    // C002: the indemnity, whose name holds a comma, saved twice
    Fill(c2, QStringLiteral("INDEMNITY"), kIndemnity);
    Type(QStringLiteral("Heirs: two. "));
    Press("actSave");
    Type(QStringLiteral("Signed. "));
    Press("actSave");
    EXPECT_EQ(Documents(c2), QStringList{indemnity + ".qor"});
    EXPECT_EQ(Index(c2), Line("INDEMNITY", indemnity));

    // C001: the affidavit again, both kept
    Fill(c1, QStringLiteral("AFFIDAVIT"), kAffidavit);
    Type(QStringLiteral("Witness: Sunil. "));
    dialogs.answers = {platform::vbNo};
    Press("actSave");
    EXPECT_EQ(Documents(c1), QStringList({kGift + ".qor", affidavit2 + ".qor", kAffidavit + ".qor"}));
    EXPECT_EQ(Index(c1), Line("AFFIDAVIT", kAffidavit) + Line("GIFT", kGift) + Line("AFFIDAVIT", affidavit2));

    // C001: the gift deed reopened, edited and saved
    Reopen(c1, kGift);
    Type(QStringLiteral("Revised. "));
    Press("actSave");
    EXPECT_EQ(Documents(c1), QStringList({kGift + ".qor", affidavit2 + ".qor", kAffidavit + ".qor"}));
    EXPECT_EQ(Index(c1), Line("AFFIDAVIT", kAffidavit) + Line("GIFT", kGift) + Line("AFFIDAVIT", affidavit2));

    // C001: the first affidavit deleted
    {
        forms::frmsave* s = SavedForms(c1);
        ASSERT_NE(s, nullptr);
        s->Grid()->SetRow(RowOf(s, kAffidavit));
        dialogs.answers = {platform::vbYes};
        s->Command3_Click();
    }
    EXPECT_EQ(Documents(c1), QStringList({kGift + ".qor", affidavit2 + ".qor"}));
    EXPECT_EQ(Index(c1), Line("GIFT", kGift) + Line("AFFIDAVIT", affidavit2));

    // a fresh start of the program
    shell::ReleaseMainWindow();
    shell::ReleaseObjEditor();
    Settle();
    shell::MDIMain& main = shell::MainWindow();
    main.resize(1100, 760);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    const std::map<QString, std::map<QString, QString>> expected = {
        {c1, {{kGift, "Revised. Gift to Meera. "}, {affidavit2, "Witness: Sunil. "}}},
        {c2, {{indemnity, "Heirs: two. Signed. "}}},
    };
    for (const auto& [code, forms] : expected) {
        SCOPED_TRACE(code.toStdString());
        forms::frmsave* s = SavedForms(code);
        ASSERT_NE(s, nullptr);
        QStringList listed = Listed(s), names;
        for (const auto& [form, text] : forms) names << form;
        listed.sort();
        EXPECT_EQ(listed, names);
        for (const auto& [form, text] : forms) {
            s->Grid()->SetRow(RowOf(s, form));
            s->Command2_Click();
            EXPECT_TRUE(EditorText().startsWith(text)) << form.toStdString();
        }
        // every file is a listed form's
        QStringList named;
        QFile index(Folder(code) + QStringLiteral("/List.txt"));
        ASSERT_TRUE(index.open(QIODevice::ReadOnly));
        for (const platform::SavedFormsLine& line : platform::ReadSavedFormsIndex(index.readAll()))
            named << platform::DocumentOfLine(line, Folder(code));
        named.sort();
        EXPECT_EQ(named, Documents(code));
    }
    EXPECT_TRUE(dialogs.prompts().filter(QStringLiteral("Cannot")).isEmpty()) << dialogs.prompts().join(u'|').toStdString();
}
