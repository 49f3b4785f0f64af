/*
 * Opens catalogue forms from the forms window in its blank, modify and client modes and checks
 * where each one ends up. A form goes either to the launcher, whose requests are recorded, or to
 * the shared editor, whose document path, save target and three permission flags are then
 * compared. The fixture's helpers find categories and forms in the catalogue and double-click them
 * by name. The editor and its flags outlive a single opening, so tests set the flags to a known
 * state first where a road may leave them alone, and clear the recorded requests and boxes between
 * cases.
 */
#include "FormsFixture.h"

#include "controls/cmd.h"
#include "forms/FormOpening.h"
#include "forms/Maintenance.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Launcher.h"
#include "platform/os/Paths.h"
#include "platform/richtext/Rtf.h"
#include "platform/utility/ContainerPassword.h"
#include "shell/Components.h"
#include "shell/Globals.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>

namespace {

// Holds the editor's three permissions as one value, so that a single comparison covers them all.
struct Flags {
    bool edit, fields, saveAs;
    bool operator==(const Flags&) const = default;
};
Flags EditorFlags() { return {shell::ObjEditor().AllowEdit(), shell::ObjEditor().AllowFields(), shell::ObjEditor().AllowSaveAs()}; }
// Lets a failed comparison print the flags as digits: 110 means edit and fields allowed, save-as
// not.
std::ostream& operator<<(std::ostream& o, const Flags& f) { return o << f.edit << f.fields << f.saveAs; }

// Makes the folder first, since QFile would not, and replaces an existing file. The file closes on
// return, so a form opened afterwards reads all of it. A failed ASSERT leaves only this function;
// the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(platform::ParentFolderOf(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The words "Modified copy" tell this document from a shipped one in the text checks.
const QByteArray kRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Modified copy #PAN#\\par}";

}  // namespace

class Opening : public FormsTest {
protected:
    // Tests know categories by id, while the forms window and the report folders go by name.
    QString CategoryName(long long id) { return Text("select catname from FM_Category where cat_id=?", {id}); }
    // frmpath is the catalogue's value; file is the path expected at the launcher, relative until
    // File() completes it.
    struct PdfRoad {
        QString category, frmpath, file;
    };
    // A form of each road that opens as a PDF: the new returns (by year and by
    // the 2011-12 category), the company forms and the PDF forms.
    std::vector<PdfRoad> PdfRoads()
    {
        // Takes whichever form comes first in the category, so the test doesn't depend on a
        // particular company form. Its frmpath doubles as the file name.
        const QString roc = Text("select frmpath from FM_Forms where cat_id=9 order by frmid limit 1");
        const QString pdfForms = Text("select frmpath from FM_Forms where cat_id=32 order by frmid limit 1");
        // Categories 28 and 31 share one folder, and the company forms lie in Roc rather than in a
        // folder named after their category. The spelling of the extension counts too, as paths
        // are compared exactly.
        return {
            {CategoryName(28), "ITR2_1314", "Reports/NEW ITR Form/ITR2_1314.Pdf"},
            {CategoryName(31), "ITR-2_1112", "Reports/NEW ITR Form/ITR-2_1112.Pdf"},
            {"COMPANIES", roc, "Reports/Roc/" + roc + ".pdf"},
            {CategoryName(32), pdfForms, "Reports/PDFforms/" + pdfForms + ".pdf"},
        };
    }
    // Selects the form of a category by its path and double-clicks it.
    void OpenForm(forms::frmform* w, const QString& category, const QString& frmpath)
    {
        ASSERT_TRUE(SelectCategory(w, category)) << category.toStdString();
        // The grid is searched by name in capitals, so the path is first turned into that name.
        // Category and path together pick the row.
        const QString name = Text("select ucase(frmname) from FM_Forms f join FM_Category c on c.cat_id=f.cat_id "
                                  "where c.catname=? and f.frmpath=?",
                                  {category, frmpath});
        ASSERT_FALSE(name.isEmpty()) << frmpath.toStdString();
        ASSERT_TRUE(SelectForm(w, name)) << name.toStdString();
        w->Grid_DblClick();
    }
    // A shipped form of a category whose template files are as asked.
    QString ShippedForm(const QString& category, bool hex, bool qor)
    {
        // Goes through the category in frmid order and returns the first match. Both file kinds
        // must be exactly as asked: (true, false) means a container and no .qor beside it, not
        // merely a container.
        auto rs = shell::ObjConnection().execute(
            "select frmpath from FM_Forms f join FM_Category c on c.cat_id=f.cat_id where c.catname=? order by frmid",
            {category});
        for (; !rs.eof(); rs.moveNext()) {
            const QString p = rs.field(0).text();
            const QString base = File("Reports/" + category + "/" + p);
            // The name must also occur just once in the whole catalogue. Forms are selected by
            // name, so a namesake could otherwise be the one that opens.
            if (QFile::exists(base + ".hex") == hex && QFile::exists(base + ".qor") == qor &&
                Count("select count(*) from FM_Forms where frmname=(select frmname from FM_Forms f join FM_Category c "
                      "on c.cat_id=f.cat_id where c.catname=? and frmpath=? limit 1)",
                      {category, p}) == 1)
                return p;
        }
        // Marks the test as failed but doesn't end it; the caller continues with an empty path.
        ADD_FAILURE() << "no form in " << category.toStdString();
        return {};
    }
    // 0 is blank and 1 is modify; any other number gives the client mode, in which forms are
    // filled.
    forms::frmform* OpenIn(int mode)
    {
        if (mode == 0) return OpenBlank();
        if (mode == 1) return OpenModify();
        return OpenClientMode();
    }
};

TEST_F(Opening, ReturnAndCompanyFormsOpenAsPdfInEveryMode)
{
    std::vector<PdfRoad> cases = PdfRoads();
    // Added for this test alone, which makes five forms in three modes: fifteen openings.
    cases.insert(cases.begin(), {CategoryName(28), "frm1_0910", "Reports/NEW ITR Form/frm1_0910.Pdf"});
    for (int mode = 0; mode < 3; ++mode)
        for (const PdfRoad& c : cases) {
            // Cleared for each opening, so that the count of one below belongs to this form.
            launcher->opened.clear();
            forms::frmform* w = OpenIn(mode);
            ASSERT_NE(w, nullptr);
            OpenForm(w, c.category, c.frmpath);
            ASSERT_EQ(launcher->opened.size(), 1) << mode << " " << c.frmpath.toStdString();
            EXPECT_EQ(launcher->opened[0], File(c.file)) << mode;
            EXPECT_TRUE(QFile::exists(launcher->opened[0]));
            // Whether an editor exists is asked first, as none need have been made by then.
            EXPECT_FALSE(shell::ObjEditorExists() && shell::ObjEditor().Window()->isVisible()) << mode;
        }
}

// A PDF form that nothing opened (no viewer, or the file is not there) is
// named in a box, on each of its roads.
TEST_F(Opening, APdfFormThatNothingOpenedIsNamedInABox)
{
    const std::vector<PdfRoad> cases = PdfRoads();
    // The test launcher still records each request but reports failure, so both the path asked for
    // and the resulting box can be checked.
    launcher->openSucceeds = false;
    for (const PdfRoad& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        dialogs.boxes.clear();
        launcher->opened.clear();
        OpenForm(OpenBlank(), c.category, c.frmpath);
        ASSERT_EQ(launcher->opened, QStringList{File(c.file)});
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt, "Could not open " + File(c.file) +
                                               "\r\nNo program on this computer is set up to open it.");
        EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbExclamation);
    }
    // The desktop's own launcher with the file gone: it says so without asking the desktop.
    launcher.reset();
    // From here the real launcher is in place, which can tell a missing file from a missing
    // viewer; the second line of the message differs accordingly.
    platform::DesktopLauncher desktop;
    platform::Launcher::Install(&desktop);
    const PdfRoad& gone = cases.back();
    ASSERT_TRUE(QFile::remove(File(gone.file)));
    dialogs.boxes.clear();
    OpenForm(OpenBlank(), gone.category, gone.frmpath);
    // Install was given the address of a local object, so it is taken out before that object goes.
    platform::Launcher::Install(nullptr);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, "Could not open " + File(gone.file) + "\r\nThe file does not exist.");
}

// Same category as ITR2_1314, which opens as a PDF. Here the path is plain "frm1" with no year
// ending, and the form must reach the editor instead of the launcher.
TEST_F(Opening, AReturnFormWithoutAListedYearOpensAsATemplate)
{
    forms::frmform* w = OpenBlank();
    OpenForm(w, CategoryName(28), "frm1");
    EXPECT_TRUE(launcher->opened.isEmpty());
    ASSERT_TRUE(shell::ObjEditorExists());
    EXPECT_TRUE(shell::ObjEditor().Window()->isVisible());
}

TEST_F(Opening, BlankFromTheContainerUnpacksIntoTheTemporaryDocumentEvenWithAModifiedCopy)
{
    const QString cat = "AFFIDAVIT";
    const QString form = ShippedForm(cat, true, false);
    // A decoy: blank mode has to pass over this copy and unpack the shipped container.
    WriteFile(File("NewReport/" + cat + "/" + form + ".qor"), kRtf);
    forms::frmform* w = OpenBlank();
    // A real double-click on the form's row.
    ASSERT_TRUE(SelectCategory(w, cat));
    const QString name = Text("select ucase(frmname) from FM_Forms where cat_id=1 and frmpath=?", {form});
    ASSERT_TRUE(SelectForm(w, name));
    // visualRect gives viewport coordinates, so the click is sent to the viewport and not to the
    // grid itself.
    const QRect cell = w->Grid()->visualRect(w->Grid()->model()->index(w->Grid()->Row(), 1));
    QTest::mouseDClick(w->Grid()->viewport(), Qt::LeftButton, {}, cell.center());

    EXPECT_EQ(shell::ObjEditor().DocumentPath(), forms::TempDocumentPath());
    // The caption names the form, not the temporary copy it was unpacked into.
    const QString caption = shell::ObjEditor().Window()->windowTitle();
    // The form's name may close the caption or stand between two dashes; both are accepted.
    EXPECT_TRUE(caption.endsWith(" - " + form) || caption.contains(" - " + form + " - ")) << caption.toStdString();
    EXPECT_FALSE(caption.contains("tmp")) << caption.toStdString();
    EXPECT_TRUE(forms::TempDocumentPath().startsWith(env->windowsFolder())) << forms::TempDocumentPath().toStdString();
    QFile tmp(forms::TempDocumentPath());
    ASSERT_TRUE(tmp.open(QIODevice::ReadOnly));
    // Byte for byte, the temporary file must be what unpacking the container yields, which also
    // shows it was written in full.
    EXPECT_EQ(tmp.readAll(), shell::ObjUtility().UnpackDocument(File("Reports/" + cat + "/" + form + ".hex"),
                                                          platform::ContainerPassword()));
    EXPECT_EQ(EditorFlags(), (Flags{true, true, true}));
    EXPECT_FALSE(shell::ObjEditor().Document().toPlainText().contains("Modified copy"));
}

TEST_F(Opening, ModifyAndFillingPreferTheModifiedCopy)
{
    const QString cat = "AFFIDAVIT";
    // Asks for a form shipped both ways, so the modified copy has to win over a container and a
    // plain template.
    const QString form = ShippedForm(cat, true, true);
    const QString copy = File("NewReport/" + cat + "/" + form + ".qor");
    WriteFile(copy, kRtf);
    forms::frmform* w = OpenModify();
    OpenForm(w, cat, form);
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), copy);
    // No save-as here: the copy is already in NewReport and Save writes straight back to it.
    EXPECT_EQ(EditorFlags(), (Flags{true, true, false}));
    EXPECT_EQ(shell::ObjEditor().SavePath(), copy);

    w = OpenClientMode();
    OpenForm(w, cat, form);
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), copy);
}

TEST_F(Opening, AShippedTemplateWithoutContainerOpensWithoutTouchingTheFlags)
{
    const QString cat = "AGREEMENT";
    const QString form = ShippedForm(cat, false, true);
    // All flags start off, so a road that set them would show. The same call serves that purpose
    // in later tests.
    shell::ObjEditor().SetEditModes(false, false, false);
    forms::frmform* w = OpenBlank();
    OpenForm(w, cat, form);
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), File("Reports/" + cat + "/" + form + ".qor"));
    EXPECT_EQ(EditorFlags(), (Flags{false, false, false}));
    EXPECT_TRUE(shell::ObjEditor().Window()->isVisible());

    // For modification it gets the template save target, still without flags.
    w = OpenModify();
    OpenForm(w, cat, form);
    EXPECT_EQ(EditorFlags(), (Flags{false, false, false}));
    // Read from Reports but saved to NewReport, which keeps the shipped template as it was.
    EXPECT_EQ(shell::ObjEditor().SavePath(), File("NewReport/" + cat + "/" + form + ".qor"));
}

TEST_F(Opening, ModifyFromTheContainerTakesItsFlagsFromTheMode)
{
    // Save-as is the flag that depends on the suite: the flags are 111 outside it and 110 within
    // it.
    for (bool suite : {false, true}) {
        shell::SuiteMode = suite;
        // The suite keeps its forms in a subfolder of the data path, so a sample is needed there
        // before a form is looked up.
        if (suite) GenerateSample(shell::DataPath + "/Yav Form");
        const QString cat = "AFFIDAVIT";
        const QString form = ShippedForm(cat, true, false);
        forms::frmform* w = OpenModify();
        OpenForm(w, cat, form);
        EXPECT_EQ(shell::ObjEditor().DocumentPath(), forms::TempDocumentPath()) << suite;
        EXPECT_EQ(EditorFlags(), (Flags{true, true, !suite})) << suite;
        EXPECT_EQ(shell::ObjEditor().SavePath(), File("NewReport/" + cat + "/" + form + ".qor")) << suite;
        if (suite) {
            EXPECT_TRUE(shell::ObjEditor().SavePath().contains("/Yav Form/NewReport/"));
        }
    }
}

TEST_F(Opening, IncomeTaxFormsOpenTheirWordDocument)
{
    const QString cat = CategoryName(17);
    const QString form = "Form61A";
    // The file name can't be built from the frmpath "Form61A"; it is spelled out, and the folder
    // is IT.
    const QString doc = File("Reports/IT/FORM NO._61A.doc");
    ASSERT_TRUE(QFile::exists(doc));
    shell::ObjEditor().SetEditModes(false, false, false);
    forms::frmform* w = OpenBlank();
    OpenForm(w, cat, form);
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), doc);
    EXPECT_EQ(EditorFlags(), (Flags{false, false, false}));
    // LibreOffice's road, which keeps the document's own A4 page
    EXPECT_TRUE(shell::ObjEditor().Document().toPlainText().contains("Permanent Account Number: __________"));
    // A4's 210 mm come to 11906 twips.
    EXPECT_EQ(platform::richtext::GetPageSetup(shell::ObjEditor().Document()).paperWidth, 11906);
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(" | ").toStdString();

    w = OpenModify();
    OpenForm(w, cat, form);
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), doc);
    EXPECT_EQ(EditorFlags(), (Flags{true, true, true}));
    // In modify mode the flags are all on, yet there is no target for a direct save, unlike the
    // templates that save to NewReport.
    EXPECT_FALSE(shell::ObjEditor().HasSaveTarget());
}

TEST_F(Opening, TheUsersOwnFilesOpenByTheirKindAndMode)
{
    const QString cat = CategoryName(33);
    const QString folder = "Reports/" + cat + "/";
    // Not a real workbook. It is only handed to the launcher, so its contents don't matter.
    WriteFile(File(folder + "rates.xls"), "workbook");
    WriteFile(File(folder + "scan.pdf"), "%PDF-1.4\n");
    WriteFile(File(folder + "notes.txt"), "Notes #PAN#\n");
    WriteFile(File(folder + "mine.qor"), kRtf);
    // The capitals are the point: rates.xls goes to the desktop, while BOOK.XLS is opened in the
    // editor as text.
    WriteFile(File(folder + "BOOK.XLS"), "Big book\n");
    AddFormRow(33, "My rates", "rates.xls");
    AddFormRow(33, "My scan", "scan.pdf");
    AddFormRow(33, "My notes", "notes.txt");
    AddFormRow(33, "My own form", "mine.qor");
    AddFormRow(33, "My big book", "BOOK.XLS");
    enum Road { Desktop, Editor };
    // The flags and the save target count for the editor road only. Desktop rows leave the flags
    // empty, and the loop checks that the editor's own stayed off.
    struct Case {
        QString frmpath;
        int mode;  // 0 blank, 1 modify, 2 filled
        Road road;
        Flags flags;
        bool saveTarget;
    };
    // Mode matters for the PDF: scan.pdf goes to the desktop when blank and to the editor when
    // modified or filled. The .xls file goes to the desktop in all three modes.
    const std::vector<Case> cases = {
        {"rates.xls", 0, Desktop, {}, false}, {"rates.xls", 1, Desktop, {}, false}, {"rates.xls", 2, Desktop, {}, false},
        {"scan.pdf", 0, Desktop, {}, false},  {"scan.pdf", 1, Editor, {true, true, true}, false},
        {"scan.pdf", 2, Editor, {true, true, true}, false},
        {"notes.txt", 0, Editor, {true, true, true}, false}, {"notes.txt", 1, Editor, {true, true, true}, false},
        {"mine.qor", 1, Editor, {true, true, false}, true},  {"BOOK.XLS", 0, Editor, {true, true, true}, false},
    };
    for (const Case& c : cases) {
        launcher->opened.clear();
        // Without this the flags of the previous case would carry over and could make a desktop
        // case fail or an editor case pass by luck.
        shell::ObjEditor().SetEditModes(false, false, false);
        forms::frmform* w = OpenIn(c.mode);
        OpenForm(w, cat, c.frmpath);
        const QString file = File(folder + c.frmpath);
        const std::string what = c.frmpath.toStdString() + " mode " + std::to_string(c.mode);
        if (c.road == Desktop) {
            ASSERT_EQ(launcher->opened.size(), 1) << what;
            EXPECT_EQ(launcher->opened[0], file) << what;
            EXPECT_EQ(EditorFlags(), (Flags{false, false, false})) << what;
        } else {
            EXPECT_TRUE(launcher->opened.isEmpty()) << what;
            EXPECT_EQ(EditorFlags(), c.flags) << what;
            // For a PDF in the editor the document path is not compared, only the flags.
            if (!c.frmpath.endsWith("pdf")) {
                EXPECT_EQ(shell::ObjEditor().DocumentPath(), file) << what;
            }
            // mine.qor is the one row with a save target, hence the fixed name in the check.
            if (c.saveTarget) {
                EXPECT_EQ(shell::ObjEditor().SavePath(), File("NewReport/" + cat + "/mine.qor")) << what;
            }
        }
    }
}

// An apostrophe ends a string literal in SQL, so the lookup by form name must carry it through
// intact. An error box or a wrong document path would show that it did not.
TEST_F(Opening, AFormNameWithAnApostropheIsFound)
{
    const QString cat = CategoryName(33);
    WriteFile(File("Reports/" + cat + "/deed.txt"), "O'Brien's deed\n");
    AddFormRow(33, "O'Brien's deed", "deed.txt");
    forms::frmform* w = OpenBlank();
    OpenForm(w, cat, "deed.txt");
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), File("Reports/" + cat + "/deed.txt"));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Opening, EnterAndModifyFormOpenLikeADoubleClick)
{
    const QString cat = "AFFIDAVIT";
    const QString form = ShippedForm(cat, false, true);
    forms::frmform* w = OpenModify();
    ASSERT_TRUE(SelectCategory(w, cat));
    ASSERT_TRUE(SelectForm(w, Text("select ucase(frmname) from FM_Forms where cat_id=1 and frmpath=?", {form})));
    w->Grid()->setFocus();
    QTest::keyClick(w->Grid(), Qt::Key_Return);
    EXPECT_EQ(shell::ObjEditor().SavePath(), File("NewReport/" + cat + "/" + form + ".qor"));
    // Drops the editor that the Return key filled, so that the button's check can't pass on what
    // was left behind.
    shell::ReleaseObjEditor();
    QTest::mouseClick(w->mnumodf(), Qt::LeftButton);
    ASSERT_TRUE(shell::ObjEditorExists());
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), File("Reports/" + cat + "/" + form + ".qor"));
}

TEST_F(Opening, AFormThatIsNoLongerInTheCatalogueShowsTheErrorAndOpensNothing)
{
    forms::frmform* w = OpenBlank();
    // Replaces the whole list with one invented row, as if the form had gone from the catalogue
    // after the grid was loaded.
    w->Grid()->SetRows(1);
    w->Grid()->SetTextMatrix(0, 1, "NO SUCH FORM");
    w->Grid()->SetRow(0);
    w->Grid_DblClick();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon(), 0);
    EXPECT_FALSE(dialogs.boxes[0].prompt.isEmpty());
    EXPECT_TRUE(launcher->opened.isEmpty());
    EXPECT_FALSE(shell::ObjEditorExists() && shell::ObjEditor().Window()->isVisible());
}

TEST_F(Opening, ATemplateSavedForModificationIsOpenedFromNewReportThereafter)
{
    const QString cat = "AFFIDAVIT";
    const QString form = ShippedForm(cat, true, false);
    forms::frmform* w = OpenModify();
    OpenForm(w, cat, form);
    // Makes sure the form came from the container, so the copy found later can only stem from the
    // save below.
    ASSERT_EQ(shell::ObjEditor().DocumentPath(), forms::TempDocumentPath());
    // With the selection at 0 and nothing selected, the text is inserted before the first
    // character, which is why startsWith can find it later.
    shell::ObjEditor().EditorText().SetSelStart(0);
    shell::ObjEditor().EditorText().SetSelText("Changed by the practice. ");
    // The document was opened from the temporary path, but the save has to land in NewReport.
    ASSERT_TRUE(shell::ObjEditor().Save());
    const QString copy = File("NewReport/" + cat + "/" + form + ".qor");
    ASSERT_TRUE(QFile::exists(copy));

    w = OpenModify();
    OpenForm(w, cat, form);
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), copy);
    EXPECT_TRUE(shell::ObjEditor().Document().toPlainText().startsWith("Changed by the practice. "));

    // Blank mode still unpacks the shipped form, so the practice's change must not appear.
    w = OpenBlank();
    OpenForm(w, cat, form);
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), forms::TempDocumentPath());
    EXPECT_FALSE(shell::ObjEditor().Document().toPlainText().contains("Changed by the practice."));
}

// First puts a good document on show, then makes six openings of damaged files and one of a
// missing file. After each, the editor must still hold the good document with its path, text, save
// target and flags.
TEST_F(Opening, ADocumentThatCannotBeReadSaysWhyAndTheEditorNeverShowsAnotherInItsPlace)
{
    const QString good = ShippedForm("AGREEMENT", false, true);
    const QString plain = ShippedForm("AFFIDAVIT", false, true);
    const QString packed = ShippedForm("AFFIDAVIT", true, false);
    const QString goodFile = File("Reports/AGREEMENT/" + good + ".qor");
    const QString goodTarget = File("NewReport/AGREEMENT/" + good + ".qor");
    shell::ObjEditor().SetEditModes(false, false, false);  // a shipped template keeps them
    forms::frmform* w = OpenModify();
    OpenForm(w, "AGREEMENT", good);
    ASSERT_EQ(shell::ObjEditor().DocumentPath(), goodFile);
    ASSERT_EQ(shell::ObjEditor().SavePath(), goodTarget);
    const QString goodText = shell::ObjEditor().EditorText().Text();
    const Flags goodFlags = EditorFlags();

    QByteArray noise;
    // Fixed arithmetic instead of a random source, so each run gets the same bytes: 13, then 7932
    // % 256 = 252. As 7919 is odd, every byte value turns up in each stretch of 256.
    for (int i = 0; i < 4096; ++i) noise += char((i * 7919 + 13) % 256);
    WriteFile(File("Reports/AFFIDAVIT/" + plain + ".qor"), noise);
    const QString container = File("Reports/AFFIDAVIT/" + packed + ".hex");
    QFile hex(container);
    // ReadWrite keeps the contents, so the resize leaves the container's genuine first 60 bytes
    // and cuts off the rest.
    ASSERT_TRUE(hex.open(QIODevice::ReadWrite));
    ASSERT_TRUE(hex.resize(60));
    hex.close();
    struct Case {
        const char* what;
        QString frmpath;
        int mode;
        bool remove = false;
    };
    // The missing-file case stands last because it deletes the file that the random-bytes cases
    // need.
    const std::vector<Case> cases = {
        {"random bytes, modify", plain, 1},   {"random bytes, blank", plain, 0},
        {"random bytes, filled", plain, 2},   {"damaged container, modify", packed, 1},
        {"damaged container, blank", packed, 0}, {"damaged container, filled", packed, 2},
        {"no file at all, modify", plain, 1, true},
    };
    forms::SetFieldsHelpHook([](QWidget*) {});  // the filler shows its help before unpacking
    for (const Case& c : cases) {
        if (c.remove) QFile::remove(File("Reports/AFFIDAVIT/" + plain + ".qor"));
        dialogs.boxes.clear();
        w = OpenIn(c.mode);
        OpenForm(w, "AFFIDAVIT", c.frmpath);
        // Exactly one prompt may contain "cannot", in any case. Other boxes are allowed, but the
        // last one has to carry the exclamation icon.
        ASSERT_EQ(dialogs.prompts().filter("cannot", Qt::CaseInsensitive).size(), 1) << c.what << ": "
                                                                                      << dialogs.prompts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.boxes.back().icon(), platform::vbExclamation) << c.what;
        // the document on show keeps its own path, text and save target
        EXPECT_EQ(shell::ObjEditor().DocumentPath(), goodFile) << c.what;
        EXPECT_EQ(shell::ObjEditor().EditorText().Text(), goodText) << c.what;
        EXPECT_EQ(shell::ObjEditor().SavePath(), goodTarget) << c.what;
        EXPECT_EQ(EditorFlags(), goodFlags) << c.what;
    }

    // Without a document before, the editor does not show at all.
    shell::ReleaseObjEditor();
    // With the editor released there is no earlier document to fall back on, so a failed opening
    // must leave no visible window at all.
    dialogs.boxes.clear();
    w = OpenBlank();
    OpenForm(w, "AFFIDAVIT", packed);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_FALSE(shell::ObjEditorExists() && shell::ObjEditor().Window()->isVisible());
    // The hook isn't part of the fixture, so it is cleared here for the tests that follow.
    forms::SetFieldsHelpHook(nullptr);
}
