/*
 * Exercises adding and deleting categories and forms, and checks the places a change has to reach:
 * the catalogue tables, the folders under Reports and the window's grids. Answers and chosen files
 * are queued in the fake dialogs before a handler is called, because the handler asks for them
 * while it runs; the recorded prompts then tell which path it took. Category ids decide what is
 * protected, with the limits at 28 and 29. Some tests run the start-up catalogue steps again to
 * show which deleted rows come back.
 */
#include "FormsFixture.h"
#include "support/FileSizeLimit.h"

#include "controls/cmd.h"
#include "forms/Catalogue.h"
#include "forms/Maintenance.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Paths.h"
#include "platform/ui/Colors.h"
#include "shell/Components.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

// Creates the parent folders first, since QFile does not make them, and replaces an existing file.
// The file is closed when f goes out of scope, so its content is complete once this returns. A
// failed open ends only this helper.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(platform::ParentFolderOf(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

}  // namespace

// Runs the two add dialogs without showing them: the fields are filled in and the button handlers
// called directly, so nothing blocks waiting for a user. The dialogs live on the stack with the
// forms window as parent, and are gone before the helper returns.
class Maintenance : public FormsTest {
protected:
    // Lets tests choose a category by id without spelling out its name; the result is empty when
    // the id is gone.
    QString CategoryName(long long id) { return Text("select catname from FM_Category where cat_id=?", {id}); }
    // Adds a form through the dialog; returns the boxes' prompts.
    QStringList AddForm(forms::frmform* w, const QString& name, const QString& path)
    {
        // Cleared so that the returned prompts belong to this attempt alone.
        dialogs.boxes.clear();
        forms::Frm_Add_Form dialog(w);
        // Queued before the browse handler runs, because that handler takes its file from here;
        // adding comes after browsing, when the path is filled in.
        dialogs.files = {path};
        dialog.txtform()->setText(name);
        dialog.cmdbrow_Click();
        dialog.cmdad_Click();
        return dialogs.prompts();
    }
    QStringList AddCategory(forms::frmform* w, const QString& name)
    {
        dialogs.boxes.clear();
        forms::frmaddcat dialog(w);
        dialog.txtcat()->setText(name);
        dialog.cmdadd_Click();
        return dialogs.prompts();
    }
};

TEST_F(Maintenance, DeletingAuditRemovesItsFormsRowAndFolderAndTheNextStartBringsTheRowsBack)
{
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(QDir(File("Reports/AUDIT")).exists());
    ASSERT_TRUE(SelectCategory(w, "AUDIT"));
    dialogs.answers = {platform::vbYes};
    w->mnudelc_Click();
    ASSERT_GE(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, "Are you sure delete this category.");
    EXPECT_EQ(dialogs.boxes[0].style, platform::vbYesNo);
    // Apart from the question there is no box, so a successful delete reports nothing.
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(Count("select count(*) from FM_Category where cat_id=29"), 0);
    EXPECT_EQ(Count("select count(*) from FM_Forms where cat_id=29"), 0);
    EXPECT_FALSE(QDir(File("Reports/AUDIT")).exists());
    EXPECT_FALSE(ListedCategories(w).contains("AUDIT"));
    // The list was reloaded and its second row selected, rather than the neighbour of the deleted
    // one.
    EXPECT_EQ(w->Category()->Row(), 1);

    // The start-up steps are called one by one here: marking comes first, then the categories,
    // then the forms that belong to them.
    forms::MarkShippedCategories();
    forms::RestoreShippedCategories();
    forms::RestoreShippedForms();
    EXPECT_EQ(Text("select catname from FM_Category where cat_id=29"), "AUDIT");
    EXPECT_EQ(Count("select count(*) from FM_Forms where cat_id=29"), 4);
    // Restoring brings back rows only; the folder with its documents stays deleted.
    EXPECT_FALSE(QDir(File("Reports/AUDIT")).exists());
}

TEST_F(Maintenance, TheShippedCategoriesAndTheirFormsCannotBeRemoved)
{
    forms::frmform* w = OpenBlank();
    const long long forms = Count("select count(*) from FM_Forms");
    // Samples of the protected ids, including the last one, 28. AUDIT has id 29 and can be
    // deleted, as the test above shows.
    for (long long id : {1, 17, 28}) {
        const QString name = CategoryName(id);
        ASSERT_TRUE(SelectCategory(w, name));
        dialogs.boxes.clear();
        // The answer is yes, so the refusal comes from the id check after the question and not
        // from the user.
        dialogs.answers = {platform::vbYes};
        w->mnudelc_Click();
        ASSERT_EQ(dialogs.prompts(), (QStringList{"Are you sure delete this category.",
                                                  "Can't remove Category, Which is Provided by Company."}))
            << id;
        EXPECT_EQ(Count("select count(*) from FM_Category where cat_id=?", {id}), 1);
        EXPECT_TRUE(QDir(File("Reports/" + name)).exists());

        // Selected again because the delete handler reloads the categories and moves the
        // selection, even when it refuses.
        ASSERT_TRUE(SelectCategory(w, name));
        ASSERT_GT(w->Grid()->Rows(), 0);
        w->Grid()->SetRow(0);
        dialogs.boxes.clear();
        dialogs.answers = {platform::vbYes};
        w->mnudelf_Click();
        EXPECT_EQ(dialogs.prompts(),
                  (QStringList{"Are you sure delete this form.", "Can't remove form(s), which Provided by Company."}));
    }
    // Counts the whole table, so a form lost from another category would show as well.
    EXPECT_EQ(Count("select count(*) from FM_Forms"), forms);
}

TEST_F(Maintenance, AnsweringNoStillReloadsTheCategoriesAndSelectsTheSecond)
{
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, "AUDIT"));
    dialogs.answers = {platform::vbNo};
    w->mnudelc_Click();
    EXPECT_EQ(Count("select count(*) from FM_Category where cat_id=29"), 1);
    EXPECT_EQ(w->Category()->Row(), 1);
    // The global has to move along with the selection; AUDIT was current before the reload.
    EXPECT_EQ(shell::CurrentCategory, w->Category()->TextMatrix(1, 0));
    EXPECT_EQ(w->Category()->TextMatrix(0, 0), Text("select catname from FM_Category order by catname limit 1"));
}

TEST_F(Maintenance, AddingACategoryCreatesItsFolderAndRowAndRelistsTheCategories)
{
    forms::frmform* w = OpenBlank();
    // Read before the dialog runs: if the highest id is 33, the new category must get 34.
    const long long next = Count("select max(cat_id)+1 from FM_Category");
    EXPECT_EQ(AddCategory(w, "MY DEEDS"), (QStringList{"Category Added Successfully"}));
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbInformation);
    EXPECT_EQ(Count("select cat_id from FM_Category where catname='MY DEEDS'"), next);
    // A category added by the user carries 0 here, while the shipped forms are counted with
    // IsMasterRec=1 further down.
    EXPECT_EQ(Count("select IsMasterRec from FM_Category where catname='MY DEEDS'"), 0);
    EXPECT_TRUE(QDir(File("Reports/MY DEEDS")).exists());
    EXPECT_TRUE(ListedCategories(w).contains("MY DEEDS"));

    // Refusals: empty, a duplicate by case or trailing blanks, a name that is no folder name.
    struct Case {
        QString name, message;
    };
    // The duplicates rely on "MY DEEDS" having been added just above. Letter case and trailing
    // blanks do not make a name different, so "my deeds" and "MY DEEDS  " are both refused.
    for (const Case& c : std::vector<Case>{{"", "Please Give Category Name."},
                                           {"my deeds", "Duplicate category!"},
                                           {"MY DEEDS  ", "Duplicate category!"},
                                           {"audit", "Duplicate category!"},
                                           {"A/B", "The category name cannot be a folder name: it must not hold \\ or /."},
                                           {"..", "The category name cannot be a folder name: it must not hold \\ or /."}}) {
        const long long before = Count("select count(*) from FM_Category");
        EXPECT_EQ(AddCategory(w, c.name), QStringList{c.message}) << c.name.toStdString();
        // A refusal must not leave a row behind, so the count is compared for each name.
        EXPECT_EQ(Count("select count(*) from FM_Category"), before);
    }
    // Used as a path, "A/B" would create a folder A with B inside it; not even the first part may
    // appear.
    EXPECT_FALSE(QDir(shell::DataPath + "/Reports/A").exists());
}

// The names that would break a List.txt line or take a folder of the data
// tree's own are refused where they are typed, with why; nothing is created.
TEST_F(Maintenance, CategoryNamesThatBreakTheListOrTakeATreeFolderAreRefused)
{
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(QDir(File("Reports/Others")).exists());
    // The explanation comes from the shared constant, so the test follows the wording of the rule.
    const QString listRule = "The category name cannot be used: " + platform::kListLineRule;
    struct Case {
        QString name, message;
    };
    // Two kinds of refusal: a comma or line break would spoil a list line, and the other names
    // belong to existing folders. Those are matched without regard to case or trailing blanks, but
    // the message quotes the name as typed, so "ROC " keeps its blank.
    for (const Case& c : std::vector<Case>{
             {"Tax, Misc", listRule},
             {",", listRule},
             {"Tax\nMisc", listRule},
             {"Tax\rMisc", listRule},
             {"Others", "\"Others\" cannot be a category name: the folder Reports\\Others holds the program's own documents."},
             {"others", "\"others\" cannot be a category name: the folder Reports\\others holds the program's own documents."},
             {"it", "\"it\" cannot be a category name: the folder Reports\\it holds the program's own documents."},
             {"ROC ", "\"ROC \" cannot be a category name: the folder Reports\\ROC  holds the program's own documents."},
             {"pdfForms", "\"pdfForms\" cannot be a category name: the folder Reports\\pdfForms holds the program's own documents."},
             {"CIRCULAR", "\"CIRCULAR\" cannot be a category name: the folder Reports\\CIRCULAR holds the program's own documents."},
             {"Notification", "\"Notification\" cannot be a category name: the folder Reports\\Notification holds the program's own documents."},
             {"Excel", "\"Excel\" cannot be a category name: the folder Reports\\Excel holds the program's own documents."},
             {"new itr form", "\"new itr form\" cannot be a category name: the folder Reports\\new itr form holds the program's own documents."}}) {
        SCOPED_TRACE(c.name.toStdString());
        const long long before = Count("select count(*) from FM_Category");
        EXPECT_EQ(AddCategory(w, c.name), QStringList{c.message});
        EXPECT_EQ(dialogs.boxes.back().icon(), platform::vbInformation);
        EXPECT_EQ(Count("select count(*) from FM_Category"), before);
    }
    // The refusal has to come before the folder is made, not only before the row is inserted.
    EXPECT_FALSE(QDir(File("Reports/Tax, Misc")).exists());
    // names that merely hold a tree folder's name are fine
    EXPECT_EQ(AddCategory(w, "IT Returns"), QStringList{"Category Added Successfully"});
}

// Categories made before those names were refused (or by another program of the
// suite): deleting one never removes a folder that the tree or a shipped
// category uses; the user's own folder still goes.
TEST_F(Maintenance, DeletingACategoryKeepsFoldersThatTheTreeOrAShippedCategoryUses)
{
    // Taken before anything is deleted, to compare file by file at the end; the check for
    // emptiness keeps that comparison meaningful.
    const QStringList others = QDir(File("Reports/Others")).entryList(QDir::Files);
    ASSERT_FALSE(others.isEmpty());
    ASSERT_TRUE(QDir(File("Reports/FCRA")).exists());
    // Inserted straight into the table, since the dialog would refuse names such as "Others".
    for (const char* name : {"Others", "excel", "fcra", "MY DEEDS"}) AddCategoryRow(name);
    // FCRA itself is gone from the table, yet the next start brings it back
    Exec("delete from FM_Forms where cat_id=30");
    Exec("delete from FM_Category where cat_id=30");
    // Gives the user's folder some content, so its removal has to work on a folder that is not
    // empty.
    WriteFile(File("Reports/MY DEEDS/deed.qor"), "{\\rtf1 mine}");
    forms::frmform* w = OpenBlank();
    for (const char* name : {"Others", "excel", "fcra", "MY DEEDS"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SelectCategory(w, name));
        dialogs.boxes.clear();
        dialogs.answers = {platform::vbYes};
        w->mnudelc_Click();
        // The row is deleted without a further message, even where the folder is kept.
        EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure delete this category."});
        // Names are compared without regard to case, so 0 for "fcra" also depends on the shipped
        // FCRA row having been deleted above.
        EXPECT_EQ(Count("select count(*) from FM_Category where catname=?", {QString::fromLatin1(name)}), 0);
    }
    EXPECT_EQ(QDir(File("Reports/Others")).entryList(QDir::Files), others);
    // Deleting "excel" must not reach the folder Excel, which differs only in its letters.
    EXPECT_TRUE(QDir(File("Reports/Excel")).exists());
    EXPECT_TRUE(QDir(File("Reports/FCRA")).exists());
    EXPECT_FALSE(QDir(File("Reports/MY DEEDS")).exists());
}

// The server finds names without regard to case, yet the user's "audit" (made
// before such names were refused, or by another program of the suite) is not
// the shipped AUDIT: it lists, takes and loses only its own forms, and
// deleting it leaves AUDIT with its forms and documents.
TEST_F(Maintenance, AUsersCategoryNamedLikeAShippedOneInOtherLettersIsNeverTakenForIt)
{
    const QStringList documents = QDir(File("Reports/AUDIT")).entryList(QDir::Files);
    ASSERT_FALSE(documents.isEmpty());
    const long long shippedForms = Count("select count(*) from FM_Forms where cat_id=29");
    ASSERT_GT(shippedForms, 0);
    // The id is what tells the two categories apart from here on, because a query by name would
    // match both "audit" and "AUDIT".
    const long long mine = AddCategoryRow("audit");
    AddFormRow(mine, "My Audit Note", "note.txt");
    const QString added = File("added.txt");
    WriteFile(added, "mine");
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, "audit"));
    // Only the user's single form may be listed; a lookup by name alone could bring in the shipped
    // forms as well.
    EXPECT_EQ(ListedForms(w), QStringList{"MY AUDIT NOTE"});
    EXPECT_EQ(AddForm(w, "Added", added), QStringList{"FM_Forms Added Successfully"});
    // The new form has to be filed under the user's id and not under 29.
    EXPECT_EQ(Count("select count(*) from FM_Forms where frmname='Added' and cat_id=?", {mine}), 1);

    ASSERT_TRUE(SelectCategory(w, "audit"));
    dialogs.boxes.clear();
    dialogs.answers = {platform::vbYes};
    w->mnudelc_Click();
    EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure delete this category."});
    EXPECT_EQ(Count("select count(*) from FM_Category where cat_id=?", {mine}), 0);
    EXPECT_EQ(Count("select count(*) from FM_Forms where cat_id=?", {mine}), 0);
    EXPECT_EQ(CategoryName(29), "AUDIT");
    EXPECT_EQ(Count("select count(*) from FM_Forms where cat_id=29"), shippedForms);
    EXPECT_EQ(QDir(File("Reports/AUDIT")).entryList(QDir::Files), documents);
    EXPECT_TRUE(ListedCategories(w).contains("AUDIT"));
    // QStringList::contains respects case, so this line and the one above really check two
    // different names.
    EXPECT_FALSE(ListedCategories(w).contains("audit"));
}

TEST_F(Maintenance, NewCategoryAndAddNewFormsOpenTheirDialogsModally)
{
    forms::frmform* w = OpenBlank();
    for (auto [button, name] : {std::pair{w->mnucat(), "frmaddcat"}, std::pair{w->mnuforms(), "Frm_Add_Form"}}) {
        QString seen;
        // Queued before the click because the click does not return while a modal dialog is open.
        // The timer fires inside the dialog's own event loop, notes its name and title, and
        // rejects it; without that the test would hang.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = modal->objectName() + "|" + modal->windowTitle();
                static_cast<QDialog*>(modal)->reject();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // If no modal dialog appeared, seen is still empty and the comparison fails.
        EXPECT_EQ(seen, QString(name) + (QString(name) == "frmaddcat" ? "|Add New Category" : "|Add New Form"));
    }
}

TEST_F(Maintenance, FormsAreAddedFrom28OnButDeletedOnlyAbove28)
{
    const QString source = env->path("mine/lease note.txt");
    WriteFile(source, "Lease note #PAN#\n");
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, CategoryName(27)));
    // Id 27 is just below the limit for adding, so the form is refused although name and file are
    // fine.
    EXPECT_EQ(AddForm(w, "Note", source),
              (QStringList{"Can't Add FM_Forms in this Category, Which is Provided by Company."}));

    const QString cat28 = CategoryName(28);
    ASSERT_TRUE(SelectCategory(w, cat28));
    // In a category that accepts forms, a missing name is the next thing to be refused.
    EXPECT_EQ(AddForm(w, "", source), (QStringList{"Pls, Give File name or File Description."}));
    const long long next = Count("select max(frmid)+1 from FM_Forms");
    EXPECT_EQ(AddForm(w, "Lease Note", source), (QStringList{"FM_Forms Added Successfully"}));
    EXPECT_EQ(Count("select frmid from FM_Forms where frmname='Lease Note' and cat_id=28"), next);
    // Only the file name is stored, without a folder; the copy is found through the category's
    // name under Reports.
    EXPECT_EQ(Text("select frmpath from FM_Forms where frmname='Lease Note'"), "lease note.txt");
    EXPECT_TRUE(QFile::exists(File("Reports/" + cat28 + "/lease note.txt")));
    EXPECT_TRUE(ListedForms(w).contains("LEASE NOTE"));

    // The grid shows names in upper case, so "Lease Note" has to be looked up as "LEASE NOTE".
    ASSERT_TRUE(SelectForm(w, "LEASE NOTE"));
    dialogs.boxes.clear();
    dialogs.answers = {platform::vbYes};
    w->mnudelf_Click();
    // Category 28 accepts a form but does not give it back: deleting begins at 29, even for a form
    // the user has just added.
    EXPECT_EQ(dialogs.prompts(),
              (QStringList{"Are you sure delete this form.", "Can't remove form(s), which Provided by Company."}));
    EXPECT_EQ(Count("select count(*) from FM_Forms where frmname='Lease Note'"), 1);
}

TEST_F(Maintenance, AFileWithAnApostropheIsCopiedListedOpenedAndDeleted)
{
    // Both the file name and the form name hold an apostrophe, so each statement on the way has to
    // treat them as values and not as SQL text.
    const QString source = env->path("mine/o'neil.txt");
    WriteFile(source, "O'Neil #PAN#\n");
    const long long id = AddCategoryRow("MY OWN");
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, "MY OWN"));
    EXPECT_EQ(AddForm(w, "O'Neil's note", source), (QStringList{"FM_Forms Added Successfully"}));
    const QString copy = File("Reports/MY OWN/o'neil.txt");
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(Text("select frmpath from FM_Forms where cat_id=?", {id}), "o'neil.txt");

    ASSERT_TRUE(SelectForm(w, "O'NEIL'S NOTE"));
    w->Grid_DblClick();
    // The editor opens the copy in the category's folder and not the source file that was chosen.
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), copy);

    dialogs.boxes.clear();
    dialogs.answers = {platform::vbYes};
    w->mnudelf_Click();
    EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure delete this form."});
    EXPECT_EQ(Count("select count(*) from FM_Forms where cat_id=?", {id}), 0);
    // Deleting the form takes its copied file along with the row.
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(w->Grid()->Rows(), 0);
}

TEST_F(Maintenance, DeletingAUsersFormRemovesItsNameInEveryUserCategoryButOnlyTheSelectedFile)
{
    const long long a = AddCategoryRow("MINE A");
    const long long b = AddCategoryRow("MINE B");
    AddFormRow(a, "Shared", "shared.txt");
    AddFormRow(b, "Shared", "shared.txt");
    // The third row lies in category 28, which is protected, so a delete by name has to leave it
    // out.
    AddFormRow(28, "Shared", "shared.txt");
    WriteFile(File("Reports/MINE A/shared.txt"), "a");
    WriteFile(File("Reports/MINE B/shared.txt"), "b");
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, "MINE B"));
    ASSERT_TRUE(SelectForm(w, "SHARED"));
    // The first row of that name is looked up: category A's (above 28), so the delete goes on.
    dialogs.answers = {platform::vbYes};
    w->mnudelf_Click();
    // The delete goes by form name over all categories above 28, so the row in MINE A goes too,
    // although MINE B was selected.
    EXPECT_EQ(Count("select count(*) from FM_Forms where frmname='Shared' and cat_id>28"), 0);
    EXPECT_EQ(Count("select count(*) from FM_Forms where frmname='Shared' and cat_id=28"), 1);
    // The file in MINE A stays even though its row is gone: only the selected category's folder is
    // touched.
    EXPECT_TRUE(QFile::exists(File("Reports/MINE A/shared.txt")));
    EXPECT_FALSE(QFile::exists(File("Reports/MINE B/shared.txt")));
}

TEST_F(Maintenance, DeletingAUsersCategoryRemovesItsFormsAndFolder)
{
    const long long id = AddCategoryRow("ZZ MINE");
    AddFormRow(id, "One", "one.txt");
    // The folder holds a file, so the check below covers its removal together with its content.
    WriteFile(File("Reports/ZZ MINE/one.txt"), "1");
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, "ZZ MINE"));
    dialogs.answers = {platform::vbYes};
    w->mnudelc_Click();
    EXPECT_EQ(Count("select count(*) from FM_Category where cat_id=?", {id}), 0);
    EXPECT_EQ(Count("select count(*) from FM_Forms where cat_id=?", {id}), 0);
    EXPECT_FALSE(QDir(File("Reports/ZZ MINE")).exists());
    EXPECT_EQ(w->Grid()->Rows() >= 0, true);
    EXPECT_EQ(w->Category()->Row(), 1);
}

TEST_F(Maintenance, TheHelpDialogGrowsAndShrinksWithItsHelpButton)
{
    forms::FrmHelp help;
    EXPECT_EQ(help.windowTitle(), "Form Manager");
    // The dialog starts collapsed. At 15 twips per pixel, 1965 twips are 131 pixels and the 5100
    // of the open state are 340.
    EXPECT_EQ(help.height(), platform::TwipsToPixelsY(1965));
    EXPECT_EQ(help.cmd2()->Caption(), "&Help");
    EXPECT_EQ(help.palette().color(QPalette::Window), platform::OleColor(platform::RGB(180, 196, 216)));
    // One button opens and closes the help part, and its caption names what the next click will
    // do.
    help.cmd2_Click();
    EXPECT_EQ(help.height(), platform::TwipsToPixelsY(5100));
    EXPECT_EQ(help.cmd2()->Caption(), "&Close Help");
    help.cmd2_Click();
    EXPECT_EQ(help.height(), platform::TwipsToPixelsY(1965));
    EXPECT_EQ(help.cmd2()->Caption(), "&Help");
    // Looks through all labels for the exact text, including the blank at its end, so the label's
    // object name does not matter.
    bool found = false;
    for (QLabel* l : help.findChildren<QLabel*>())
        if (l->text() == "Save this report by clicking on the menu -File -> save menu. ") found = true;
    EXPECT_TRUE(found);
}

TEST_F(Maintenance, BrowsingKeepsThePreviousChoiceWhenCancelled)
{
    forms::frmform* w = OpenBlank();
    forms::Frm_Add_Form dialog(w);
    // The path can only come from the file box and cannot be typed.
    EXPECT_TRUE(dialog.txtpath()->isReadOnly());
    // Qt expects the filters in one string separated by ";;", each with its pattern in brackets;
    // DialogFilter produces that form from kFilter.
    EXPECT_EQ(forms::Frm_Add_Form::DialogFilter(forms::Frm_Add_Form::kFilter),
              "QOR WORD File (*.qor);;Text Filex (*.txt);;Document Files (*.doc);;Rich Text Format (*.rtf);;Excel File "
              "Format (*.xls);;Acrobate Reader (*.pdf)");
    // A null string plays the cancelled file box. With nothing chosen before, the path stays
    // empty.
    dialogs.files = {QString()};
    dialog.cmdbrow_Click();
    EXPECT_EQ(dialog.txtpath()->text(), "");
    dialogs.files = {"/tmp/a.txt"};
    dialog.cmdbrow_Click();
    // Cancelling after a choice must not clear it: "/tmp/a.txt" has to survive.
    dialogs.files = {QString()};
    dialog.cmdbrow_Click();
    EXPECT_EQ(dialog.txtpath()->text(), "/tmp/a.txt");
    // Every box opens on the text files.
    ASSERT_EQ(dialogs.fileBoxes.size(), 3u);
    for (const auto& box : dialogs.fileBoxes) EXPECT_EQ(box.selected, "Text Filex (*.txt)");
}

TEST_F(Maintenance, TheMaintenanceDialogsHaveNoMaximiseButton)
{
    forms::frmform* w = OpenBlank();
    forms::frmaddcat category(w);
    forms::Frm_Add_Form form(w);
    forms::FrmHelp help(w);
    const struct {
        QDialog* dialog;
        bool minimise;
    } cases[] = {{&category, true}, {&form, true}, {&help, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog->objectName().toStdString());
        const Qt::WindowFlags flags = c.dialog->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        // Without the customize hint the window manager draws every button it likes.
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        // Of fixed size: some window managers maximise whatever can be resized.
        EXPECT_EQ(c.dialog->minimumSize(), c.dialog->maximumSize());
        // The limits must also equal the present size, or the dialog would be fixed at a size
        // other than the one it shows.
        EXPECT_EQ(c.dialog->minimumSize(), c.dialog->size());
    }
    // A dialog of fixed size grows only if its limits move with it, so they are checked again in
    // the opened state.
    help.cmd2_Click();
    EXPECT_EQ(help.minimumSize(), help.maximumSize());
    EXPECT_EQ(help.height(), platform::TwipsToPixelsY(5100));
}

TEST_F(Maintenance, AFormWhoseFileCannotBeReadIsNotAdded)
{
    const long long id = AddCategoryRow("MY OWN");
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, "MY OWN"));
    // Neither the folder nor the file exists, so the copy fails on reading, before anything is
    // written.
    const QStringList prompts = AddForm(w, "Ghost", env->path("nowhere/ghost.txt"));
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].startsWith("Cannot read")) << prompts[0].toStdString();
    // Neither a row nor a file may remain; a row alone would list a form that cannot be opened.
    EXPECT_EQ(Count("select count(*) from FM_Forms where cat_id=?", {id}), 0);
    EXPECT_FALSE(QFile::exists(File("Reports/MY OWN/ghost.txt")));
}

// The disk fills up while the chosen file is copied: no piece of it is left in
// the category's folder, the form is not listed, and the message says why.
TEST_F(Maintenance, AFormWhoseCopyDoesNotFitIsNotAdded)
{
    const long long id = AddCategoryRow("MY OWN");
    // Four times the limit set below, so the copy is bound to break off partway.
    WriteFile(env->path("mine/deed.qor"), QByteArray(20000, 'd'));
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, "MY OWN"));
    QStringList prompts;
    {
        // The limit applies only within these braces, so it is lifted again before the results are
        // checked.
        FileSizeLimit full(5000);
        prompts = AddForm(w, "Deed", env->path("mine/deed.qor"));
    }
    const QString copy = File("Reports/MY OWN/deed.qor");
    // The message names the target file, not the source, together with the system's reason for the
    // failure.
    EXPECT_EQ(prompts, QStringList{"Cannot write " + copy + ": File too large."});
    EXPECT_EQ(Count("select count(*) from FM_Forms where cat_id=?", {id}), 0);
    // The bytes written before the limit was reached must be cleared away, not left as a cut-off
    // document.
    EXPECT_TRUE(QDir(File("Reports/MY OWN")).entryList(QDir::Files).isEmpty());
}

TEST_F(Maintenance, DeletingAShippedCategoryTwiceThenStartingBringsItBackOnce)
{
    // On a catalogue as it should be, and on one that an earlier release left
    // doubled (a marked copy of AUDIT, listed beside it and taken for it by
    // name, and every shipped form twice).
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "as shipped");
        // Brings the catalogue back to its shipped state, so the second round does not inherit
        // what the first one deleted.
        RunCatalogueSteps();
        if (doubled) DoubleTheShippedCatalogue();
        forms::frmform* w = OpenBlank();
        for (int time = 0; time < 2; ++time) {
            // The table may have changed behind the open window, so the list is reloaded before
            // AUDIT is looked for.
            w->FillList();
            ASSERT_TRUE(SelectCategory(w, "AUDIT")) << time;
            dialogs.boxes.clear();
            dialogs.answers = {platform::vbYes};
            w->mnudelc_Click();
            EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure delete this category."}) << time;
            // In the doubled round no start is needed in between, because the second copy of AUDIT
            // is there for the second delete.
            if (!doubled && time == 0) {
                // A start in between brings it back for the second delete.
                EXPECT_EQ(Count("select count(*) from FM_Category where catname='AUDIT'"), 0);
                RunCatalogueSteps();
            }
        }
        EXPECT_EQ(Count("select count(*) from FM_Category where catname='AUDIT'"), 0);
        w->close();
        // The window is removed at once, so the next round opens a new one on its own catalogue.
        delete w;

        dialogs.boxes.clear();
        RunCatalogueSteps();
        // The start has to repair the catalogue silently, without a message box.
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
        EXPECT_EQ(Count("select count(*) from FM_Category where catname='AUDIT'"), 1);
        EXPECT_EQ(Count("select count(*) from FM_Forms where cat_id=29 and IsMasterRec=1"), 4);
        // The same totals hold in both rounds, so the start must add what was deleted and also
        // clear the surplus rows of the doubled catalogue.
        EXPECT_EQ(Count("select count(*) from FM_Category"), 33);
        EXPECT_EQ(Count("select count(*) from FM_Forms"), 995);
        // The grouping is by the first two selected columns, category and form id; each pair found
        // more than once would add one to the count.
        EXPECT_EQ(Count("select count(*) from (select cat_id, frmid from FM_Forms group by 1, 2 having count(*)>1) d"), 0);
    }
}
