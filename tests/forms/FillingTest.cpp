/*
 * Checks how #Label# markers in form templates become a client's data. The first two tests call
 * the address cleaner and the label list directly; the rest share one fixture that builds the
 * client tables and a user category before each test. There a client row usually goes into the
 * database and a template onto disk, the forms window opens that template for the client, and the
 * text left in the shared editor is compared. Row and template must both be in place before the
 * form is opened, because the filling is finished by the time that call returns. The later tests
 * follow the filled document on to its save target, its index line and its reopening.
 */
#include "FormsFixture.h"

#include "controls/cmd.h"
#include "forms/FormFilling.h"
#include "forms/FormOpening.h"
#include "forms/Maintenance.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/os/Paths.h"
#include "shell/ClientFields.h"
#include "shell/Components.h"
#include "shell/Globals.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <map>
#include <optional>

using Opt = std::optional<QString>;

TEST(CleanAddress, DropsEmptyAndOneBlankPiecesAndTheOuterDashes)
{
    // Pieces between commas are dropped when they are empty or exactly one blank; two blanks
    // survive, as in "A,  ,B". One dash is then taken off each end of the joined text, so "--5"
    // keeps its second dash. The dash goes after the joining, not as a piece: "A,B,,,C,-" becomes
    // "A,B,C,-" and then "A,B,C,", with the comma left at the end.
    const std::vector<std::pair<QString, QString>> cases = {
        {"A,,B, ,C,D-E", "A,B,C,D-E"}, {",,,,,-", ""},     {"A,B,,,C,-", "A,B,C,"}, {",,,,,-E", "E"},
        {"A,,,,,D-", "A,D"},           {" - ", ""},        {"-022-", "022"},         {"--5", "-5"},
        {"A,  ,B", "A,  ,B"},          {"", ""},           {"Pune", "Pune"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(forms::CleanAddress(in), Opt(out)) << in.toStdString();
    // An absent address stays absent, while an empty one gives an empty text. Callers can tell the
    // two apart.
    EXPECT_EQ(forms::CleanAddress(std::nullopt), std::nullopt);
}

// The repeats are part of the behaviour: a label listed twice has its marker replaced in two
// rounds, which the test of the replacement limit relies on.
TEST(FillerLabels, FortyNineEntriesWithThreeLabelsTwice)
{
    const QStringList& labels = forms::FillerLabels();
    ASSERT_EQ(labels.size(), 49);
    EXPECT_EQ(labels.first(), "Status");
    // Positions count from 0, so this is the twentieth label.
    EXPECT_EQ(labels[19], "Full Address(OA)");
    EXPECT_EQ(labels[47], "Residential Status");
    EXPECT_EQ(labels.last(), "Sex");
    EXPECT_EQ(labels.count("Sex"), 2);
    EXPECT_EQ(labels.count("Full Address(OA)"), 2);
    EXPECT_EQ(labels.count("Full Address(RA)"), 2);
    // 49 entries less 3 repeats leaves 46 different labels, so no other label is repeated.
    EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), 46);
}

namespace {

using Values = std::map<QString, Opt>;

// A client with every column filled.
Values FullClient()
{
    // The office and residence addresses differ in house, street, area, state and PIN, so a mix-up
    // of the two shows in the results. cTitle1 belongs to the father's name and cTitle2 to
    // cSignPerson. cFax and cWebsite are empty texts, not NULL. Tests copy this map and change
    // single columns.
    return {{"cCodeNo", "C001"},        {"cTitle", "Mrs"},           {"cName", "Asha"},          {"cmidname", "K"},
            {"clastname", "Rao"},       {"cTitle1", "D/o"},          {"cFather", "Ravi Rao"},    {"cTitle2", "W/o"},
            {"cSignPerson", "Mohan Rao"}, {"dDOB", "12/04/1970"},    {"cSex", "Female"},         {"cMaritalStat", "Married"},
            {"cStatus", "01"},          {"cResiStatus", "03"},       {"cGir", "G-1"},            {"cCircle", "Circle 4"},
            {"cRange", "R-2"},          {"CWard", "Ward 9"},         {"cAreaCode", "PNE"},       {"cAoType", "W"},
            {"cRangeCode", "12"},       {"cAoNo", "7"},              {"cPAN", "ABCDE1234F"},     {"cRegist", "REG-55"},
            {"cHouseNo", "12"},         {"cHouseName", "Sun Tower"}, {"cStreet", "MG Road"},     {"cArea", "Camp"},
            {"cCity", "Pune"},          {"cState", "Maharashtra"},   {"cPin", "411001"},         {"cStdCode", "020"},
            {"cPhone", "2611"},         {"cMobile", "98220"},        {"cFax", ""},               {"cEmail", "a@b.in"},
            {"cWebsite", ""},           {"cHouseNoR", "5"},          {"cHouseNameR", "Lake View"}, {"cStreetR", "FC Road"},
            {"cAreaR", "Deccan"},       {"cCityR", "Pune"},          {"cStateR", "MH"},          {"cPinR", "411004"},
            {"cStdCodeR", "020"},       {"cPhoneR", "2567"}};
}

// Each line becomes one paragraph, so line i of the template can be compared with line i of the
// editor's plain text. The closing \par may leave an empty line at the end, which is why tests
// pick lines by index or with mid. Lines are inserted as they are, so a backslash or brace in them
// would be read as RTF, and characters outside Latin-1 are lost.
QByteArray Rtf(const QStringList& lines)
{
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (const QString& l : lines) out += l.toLatin1() + "\\par ";
    return out + "}";
}

}  // namespace

// Gives each test fresh client tables, a small list of status names and the category MY FILLS. The
// tests add the client rows themselves, since several of them need a missing row or NULL columns.
class Filling : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        QString columns = "cCodeNo VARCHAR(20) NOT NULL";
        // These columns hold plain text, while those of the next loop are binary. All but cCodeNo
        // accept NULL, which the tests use to tell an absent value from an empty one.
        for (const char* c : {"cTitle", "cTitle1", "cTitle2", "cSex", "cMaritalStat", "cStatus", "cResiStatus", "cGir",
                              "cCircle", "cRange", "CWard", "cAreaCode", "cAoType", "cRangeCode", "cAoNo", "cRegist"})
            columns += QStringLiteral(", %1 VARCHAR(100) NULL").arg(c);
        for (const char* c : {"cName", "cmidname", "clastname", "cPAN", "dDOB", "cSignPerson", "cFather", "cHouseNo",
                              "cHouseName", "cStreet", "cArea", "cCity", "cState", "cPin", "cStdCode", "cPhone",
                              "cMobile", "cFax", "cEmail", "cWebsite", "cHouseNoR", "cHouseNameR", "cStreetR", "cAreaR",
                              "cCityR", "cStateR", "cPinR", "cStdCodeR", "cPhoneR"})
            columns += QStringLiteral(", %1 VARBINARY(512) NULL").arg(c);
        Exec("create table listemp (" + columns + ")");
        // The assessment-year table repeats the columns of listemp, so InsertClient can write to
        // either. cAssesYear has a default because InsertClient's column list does not name it.
        Exec("create table listempassesyear (cAssesYear VARCHAR(10) NOT NULL DEFAULT '', " + columns + ")");
        Exec("create table listfill (cType VARCHAR(30), cCode VARCHAR(20), cName VARCHAR(100))");
        // Code 01 stands under two types, so a lookup by code alone could return X instead of
        // Individual.
        Exec("insert into listfill values ('Status','01','Individual'), ('Status','02','Firm'), ('Other','01','X')");
        catId = AddCategoryRow("MY FILLS");
    }

    // Both lists are filled in the same loop, so column and value match by position. Absent values
    // become a bare NULL; others are quoted with their apostrophes doubled, so O'K is written as
    // 'O''K'.
    void InsertClient(const QString& table, const Values& values)
    {
        QStringList cols, vals;
        for (const auto& [c, v] : values) {
            cols << c;
            vals << (v ? "'" + QString(*v).replace("'", "''") + "'" : QStringLiteral("NULL"));
        }
        // Values are joined with | so that a comma inside one is not taken for a separator. A
        // value must therefore not contain | itself.
        Exec("insert into " + table + " (" + cols.join(",") + ") values (" +
             shell::EncodeInsertValues(cols.join(","), vals.join("|")) + ")");
    }

    // Fills a template of the user's category for client C001 and returns the document's lines.
    QStringList Fill(const QStringList& lines, const QString& name = "tpl")
    {
        const QString path = File("Reports/MY FILLS/" + name + ".qor");
        QFile f(path);
        // EXPECT is used instead of ASSERT because ASSERT returns without a value, which does not
        // compile in a function returning a list.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Rtf(lines));
        // Closing writes the buffered bytes to disk before the forms window reads the template.
        f.close();
        forms::frmform* w = OpenClientMode("C001");
        EXPECT_TRUE(SelectCategory(w, "MY FILLS"));
        w->Act1(name, catId);
        return shell::ObjEditor().Document().toPlainText().split(u'\n');
    }

    // Set in SetUp and passed to Act1 as the category of the templates under Reports/MY FILLS.
    long long catId = 0;
};

TEST_F(Filling, EveryMarkerTakesItsValueFromTheClientsRow)
{
    InsertClient("listemp", FullClient());
    // One pair for each of the 46 different labels. Several are composed: the full name joins
    // cTitle, cName, cmidname and clastname, and the address puts a dash between state and PIN.
    // Some share a column: Company Name repeats cName, Incorp Date repeats dDOB, and both mobile
    // labels show cMobile. The districts have no column here and become empty.
    const std::vector<std::pair<QString, QString>> expected = {
        {"Status", "Individual"},
        {"Full Name", "Mrs Asha K Rao"},
        {"First Name", "Asha"},
        {"Mid Name", "K"},
        {"Last Name", "Rao"},
        {"Spouse Name", "W/o Mohan Rao"},
        {"Father Name", "D/o Ravi Rao"},
        {"DOB", "12/04/1970"},
        {"Sex", "Female"},
        {"Marital Status", "Married"},
        {"GIR", "G-1"},
        {"Circle", "Circle 4"},
        {"Range", "R-2"},
        {"Ward", "Ward 9"},
        {"Area Code", "PNE"},
        {"AO Type", "W"},
        {"Range Code", "12"},
        {"AO No", "7"},
        {"PAN", "ABCDE1234F"},
        {"Full Address(OA)", "12,Sun Tower,MG Road,Camp,Pune,Maharashtra-411001"},
        {"Full Address(RA)", "5,Lake View,FC Road,Deccan,Pune,MH-411004"},
        {"Company Name", "Asha"},
        {"Signing Name", "Mohan Rao"},
        {"Incorp Date", "12/04/1970"},
        {"Reg No", "REG-55"},
        {"Flat No(OA)", "12"},
        {"Building Name(OA)", "Sun Tower"},
        {"Street(OA)", "MG Road"},
        {"Area(OA)", "Camp"},
        {"City(OA)", "Pune"},
        {"District(OA)", ""},
        {"State(OA)", "Maharashtra"},
        {"PIN Code(OA)", "411001"},
        {"Phone No(OA)", "020-2611"},
        {"Mobile No(OA)", "98220"},
        {"Flat No(RA)", "5"},
        {"Building Name(RA)", "Lake View"},
        {"Street(RA)", "FC Road"},
        {"Area(RA)", "Deccan"},
        {"City(RA)", "Pune"},
        {"District(RA)", ""},
        {"State(RA)", "MH"},
        {"PIN Code(RA)", "411004"},
        {"Phone No(RA)", "020-2567"},
        {"Mobile No(RA)", "98220"},
        {"Residential Status", "Resident But not Ordinarily Resident"},
    };
    QStringList lines;
    // The label also stands before its marker as plain text, which must remain: a label without
    // its # signs is not replaced.
    for (const auto& [label, value] : expected) lines << label + ": #" + label + "#";
    // A marker must match its label exactly, in case and without blanks inside the # signs.
    lines << "Other case: #pan# and # PAN #";
    const QStringList out = Fill(lines);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(out.value(int(i)), expected[i].first + ": " + expected[i].second);
    EXPECT_EQ(out.value(int(expected.size())), "Other case: #pan# and # PAN #");

    // Then the editor is the client's: flags, save target and caret.
    EXPECT_TRUE(shell::ObjEditor().AllowEdit());
    EXPECT_FALSE(shell::ObjEditor().AllowFields());
    EXPECT_FALSE(shell::ObjEditor().AllowSaveAs());
    // The target lies in the client's folder, so saving does not overwrite the template under
    // Reports.
    EXPECT_EQ(shell::ObjEditor().SavePath(), platform::JoinPath({shell::DataPath, "SaveForm", "C001", "tpl.qor"}));
    EXPECT_EQ(shell::ObjEditor().EditorText().SelStart(), 0);
    EXPECT_TRUE(shell::ObjEditor().Window()->isVisible());
}

TEST_F(Filling, AMarkerIsReplacedAtMostTenTimesUnlessItsLabelStandsTwice)
{
    InsertClient("listemp", FullClient());
    struct Case {
        QString marker;
        int copies, replaced;
        QString value;
    };
    // PAN is listed once and gets one round of ten, so 12 copies leave 2 markers. Sex is listed
    // twice and gets 20, so 12 copies are all replaced and 22 leave 2.
    for (const Case& c : std::vector<Case>{{"#PAN#", 3, 3, "ABCDE1234F"},
                                           {"#PAN#", 12, 10, "ABCDE1234F"},
                                           {"#Sex#", 12, 12, "Female"},
                                           {"#Sex#", 22, 20, "Female"}}) {
        QStringList lines;
        for (int i = 0; i < c.copies; ++i) lines << c.marker;
        const QStringList out = Fill(lines, "many");
        // QStringList::count compares whole lines, so a line counts as replaced only if it is
        // exactly the value. mid cuts off anything after the copies.
        EXPECT_EQ(out.mid(0, c.copies).count(c.value), c.replaced) << c.marker.toStdString() << c.copies;
        EXPECT_EQ(out.mid(0, c.copies).count(c.marker), c.copies - c.replaced) << c.marker.toStdString();
    }
}

TEST_F(Filling, TheAssessmentYearRowGivesTheValuesButStatusSexAndResidenceComeFromTheMaster)
{
    InsertClient("listemp", FullClient());
    // The year row differs from the master in all five columns that are read back. Had status, sex
    // and residence come from it, the result would show Firm, Male and Non Resident.
    Values b = FullClient();
    b["cName"] = "Bina";
    b["cStatus"] = "02";
    b["cSex"] = "Male";
    b["cResiStatus"] = "02";
    b["cPAN"] = "ZZZZZ9999Z";
    InsertClient("listempassesyear", b);
    const QStringList out = Fill({"#First Name#", "#Status#", "#Sex#", "#Residential Status#", "#PAN#"});
    EXPECT_EQ(out.mid(0, 5), (QStringList{"Bina", "Individual", "Female", "Resident But not Ordinarily Resident",
                                          "ZZZZZ9999Z"}));
}

TEST_F(Filling, ResidentialStatusByItsCode)
{
    // Only the exact codes 03 and 02 have their own text; anything else falls to Resident,
    // including 3 without its zero. NULL does too, although a NULL in cSex leaves its marker
    // standing.
    for (const auto& [code, text] : std::vector<std::pair<Opt, QString>>{
             {"03", "Resident But not Ordinarily Resident"}, {"02", "Non Resident"}, {"01", "Resident"},
             {"3", "Resident"}, {std::nullopt, "Resident"}}) {
        // Removes the row of the previous round, so C001 has a single row with the code under
        // test.
        Exec("delete from listemp");
        Values v = FullClient();
        v["cResiStatus"] = code;
        InsertClient("listemp", v);
        EXPECT_EQ(Fill({"#Residential Status#"}).value(0), text) << code.value_or("NULL").toStdString();
    }
}

TEST_F(Filling, PhoneNumbersWithAndWithoutTheirDiallingCode)
{
    struct Case {
        Opt std, phone;
        QString out;
    };
    // The dash appears only when both parts have text. With one part empty, or the code NULL, the
    // other stands alone. An empty code with a NULL phone gives no value at all, and the marker
    // stays.
    for (const Case& c : std::vector<Case>{{"020", "2611", "020-2611"},
                                           {"", "2611", "2611"},
                                           {"020", "", "020"},
                                           {std::nullopt, "2611", "2611"},
                                           {"", std::nullopt, "#Phone No(OA)#"}}) {
        Exec("delete from listemp");
        Values v = FullClient();
        v["cStdCode"] = c.std;
        v["cPhone"] = c.phone;
        InsertClient("listemp", v);
        EXPECT_EQ(Fill({"#Phone No(OA)#"}).value(0), c.out)
            << c.std.value_or("NULL").toStdString() << " " << c.phone.value_or("NULL").toStdString();
    }
}

TEST_F(Filling, EmptyAndAbsentAddressParts)
{
    Values v = FullClient();
    v["cState"] = "";
    v["cPin"] = "";
    v["cHouseNo"] = std::nullopt;
    v["cSex"] = std::nullopt;
    InsertClient("listemp", v);
    const QStringList out = Fill({"#Full Address(OA)#", "#Flat No(OA)#", "#Sex#", "#District(OA)#!", "#PAN#"});
    // The NULL house number drops out as an empty piece without voiding the address. Empty state
    // and PIN leave just their dash, giving "Sun Tower,MG Road,Camp,Pune,-"; the cleaning removes
    // the dash and the comma before it remains.
    EXPECT_EQ(out.value(0), "Sun Tower,MG Road,Camp,Pune,");
    EXPECT_EQ(out.value(1), "#Flat No(OA)#");
    EXPECT_EQ(out.value(2), "#Sex#");
    // The exclamation mark proves that the marker was replaced by nothing. Without it, an empty
    // result would look the same as a missing line, for which value() also returns an empty text.
    EXPECT_EQ(out.value(3), "!");
    EXPECT_EQ(out.value(4), "ABCDE1234F");
}

TEST_F(Filling, AStatusWithoutItsNameStaysWithItsLaterOccurrences)
{
    Values v = FullClient();
    // No Status row in listfill has the code 99, so there is no name to insert. Both markers stay,
    // and the labels after it are still filled.
    v["cStatus"] = "99";
    InsertClient("listemp", v);
    const QStringList out = Fill({"#Status#", "#Status#", "#PAN#"});
    EXPECT_EQ(out.mid(0, 3), (QStringList{"#Status#", "#Status#", "ABCDE1234F"}));
}

TEST_F(Filling, AClientWithoutRowsKeepsEveryMarkerButTheDistricts)
{
    // The district is empty whatever the client's data, so its marker goes even when no row is
    // found. The brackets make the empty replacement visible.
    const QStringList out = Fill({"#PAN#", "#Full Name#", "[#District(RA)#]"});
    EXPECT_EQ(out.mid(0, 3), (QStringList{"#PAN#", "#Full Name#", "[]"}));
}

TEST_F(Filling, AClientCodeWithAnApostropheIsReadAsAnyOther)
{
    Values v = FullClient();
    v["cCodeNo"] = "O'K";
    InsertClient("listemp", v);
    // The template is written here by hand because Fill always opens the window for C001.
    QFile f(File("Reports/MY FILLS/tpl.qor"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Rtf({"#PAN#"}));
    f.close();
    forms::frmform* w = OpenClientMode("O'K");
    ASSERT_TRUE(SelectCategory(w, "MY FILLS"));
    w->Act1("tpl", catId);
    EXPECT_EQ(shell::ObjEditor().Document().toPlainText().split('\n').value(0), "ABCDE1234F");
}

TEST_F(Filling, TheModifiedCopyIsFilledBeforeTheShippedTemplate)
{
    InsertClient("listemp", FullClient());
    // QFile does not create folders, so the folder for modified copies has to exist before the
    // open.
    QDir().mkpath(File("NewReport/MY FILLS"));
    QFile copy(File("NewReport/MY FILLS/tpl.qor"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(Rtf({"Copy #PAN#"}));
    copy.close();
    // Fill writes a template of the same name under Reports, and the different first words show
    // which of the two was opened.
    EXPECT_EQ(Fill({"Shipped #PAN#"}).value(0), "Copy ABCDE1234F");
}

namespace {
// Kept at namespace scope so that the hook can count without capturing anything. The test resets
// it before use.
int helpShown = 0;
}

TEST_F(Filling, AFormWithoutTemplateShowsTheHelpThenOpensItsContainer)
{
    InsertClient("listemp", FullClient());
    helpShown = 0;
    forms::SetFieldsHelpHook([](QWidget*) { ++helpShown; });
    QString form;
    auto rs = shell::ObjConnection().execute("select frmpath from FM_Forms where cat_id=1 order by frmid");
    // Looks for the first form of category 1 that has a .hex container but no .qor template, the
    // case in which the help is shown.
    for (; !rs.eof() && form.isEmpty(); rs.moveNext())
        if (QFile::exists(File("Reports/AFFIDAVIT/" + rs.field(0).text() + ".hex")) &&
            !QFile::exists(File("Reports/AFFIDAVIT/" + rs.field(0).text() + ".qor")))
            form = rs.field(0).text();
    ASSERT_FALSE(form.isEmpty());
    forms::frmform* w = OpenClientMode("C001");
    ASSERT_TRUE(SelectCategory(w, "AFFIDAVIT"));
    w->Act1(form, 1);
    // The hook is not tied to the fixture and would outlast this test. It is cleared because a
    // later test waits for the real help dialog.
    forms::SetFieldsHelpHook(nullptr);
    EXPECT_EQ(helpShown, 1);
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), forms::TempDocumentPath());
    // The sample containers carry markers: they are filled too.
    EXPECT_TRUE(shell::ObjEditor().Document().toPlainText().contains("ABCDE1234F"));
    // The client's target is set; the editor asks for the form's name when it saves the temporary document.
    EXPECT_TRUE(shell::ObjEditor().HasSaveTarget());
}

TEST_F(Filling, TheUsersOwnFilesAreFilledOnlyWhenTheyAreQorDocuments)
{
    InsertClient("listemp", FullClient());
    const QString folder = "Reports/MY FILLS/";
    // A failed ASSERT in here leaves only the lambda, not the test. The file is closed when f goes
    // out of scope, before the window is opened.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(File(folder + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The capital extension checks that QOR is recognised in any case. These names are passed to
    // Act1 with their extension, unlike the templates, which are named without it.
    write("Mine.QOR", Rtf({"Own #PAN#"}));
    write("notes.txt", "Notes #PAN#\n");
    write("book.xls", "workbook");
    forms::frmform* w = OpenClientMode("C001");
    ASSERT_TRUE(SelectCategory(w, "MY FILLS"));

    w->Act1("Mine.QOR", catId);
    EXPECT_EQ(shell::ObjEditor().Document().toPlainText().split('\n').value(0), "Own ABCDE1234F");
    EXPECT_FALSE(shell::ObjEditor().AllowFields());

    w->Act1("notes.txt", catId);
    // A text file opens in the editor with its markers untouched. It is then free for editing and
    // has no client save target.
    EXPECT_TRUE(shell::ObjEditor().Document().toPlainText().contains("Notes #PAN#"));
    EXPECT_TRUE(shell::ObjEditor().AllowEdit() && shell::ObjEditor().AllowFields() && shell::ObjEditor().AllowSaveAs());
    EXPECT_FALSE(shell::ObjEditor().HasSaveTarget());

    w->Act1("book.xls", catId);
    // One entry in total also shows that the two earlier documents were not handed to the
    // launcher.
    ASSERT_EQ(launcher->opened.size(), 1);
    EXPECT_EQ(launcher->opened[0], File(folder + "book.xls"));
    // A workbook that nothing opened is named in a box.
    launcher->openSucceeds = false;
    // Cleared so that the count below covers this one failed opening.
    dialogs.boxes.clear();
    w->Act1("book.xls", catId);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt,
              "Could not open " + File(folder + "book.xls") + "\r\nNo program on this computer is set up to open it.");
}

TEST_F(Filling, FilledFromTheFormsWindowThroughAction1)
{
    InsertClient("listemp", FullClient());
    QFile f(File("Reports/MY FILLS/tpl.qor"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Rtf({"#Full Name#"}));
    f.close();
    // The row gives the form a display name apart from its file name. The grid is searched by the
    // display name in capitals, while the template is found through tpl.
    AddFormRow(catId, "Filled deed", "tpl");
    forms::frmform* w = OpenClientMode("C001");
    ASSERT_TRUE(SelectCategory(w, "MY FILLS"));
    ASSERT_TRUE(SelectForm(w, "FILLED DEED"));
    w->Grid_DblClick();
    EXPECT_EQ(shell::ObjEditor().Document().toPlainText().split('\n').value(0), "Mrs Asha K Rao");
    EXPECT_EQ(shell::CurrentCategory, "MY FILLS");
}

TEST_F(Filling, SavingTheFilledFormWritesItIntoTheClientsFolderWithItsIndexLine)
{
    InsertClient("listemp", FullClient());
    Fill({"PAN: #PAN#"});
    // Filling has already set the path in the client's folder, so Save has a target here.
    ASSERT_TRUE(shell::ObjEditor().Save());
    ASSERT_TRUE(QFile::exists(shell::DataPath + "/SaveForm/C001/tpl.qor"));
    QFile index(shell::DataPath + "/SaveForm/C001/List.txt");
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QList<QByteArray> fields = index.readLine().trimmed().split(',');
    ASSERT_GE(fields.size(), 3);
    EXPECT_EQ(fields[0], "MY FILLS");
    EXPECT_EQ(fields[1], "tpl");
    // Reopens the file from disk, since the editor still holds the filled text and would contain
    // the PAN even if the file did not.
    EXPECT_TRUE(shell::ObjEditor().OpenDocument(shell::DataPath + "/SaveForm/C001/tpl.qor"));
    EXPECT_TRUE(shell::ObjEditor().Document().toPlainText().contains("PAN: ABCDE1234F"));
}

TEST_F(Filling, TheHelpDialogIsShownModallyBeforeTheContainerOpens)
{
    InsertClient("listemp", FullClient());
    QString form;
    auto rs = shell::ObjConnection().execute("select frmpath from FM_Forms where cat_id=1 order by frmid");
    for (; !rs.eof() && form.isEmpty(); rs.moveNext())
        if (!QFile::exists(File("Reports/AFFIDAVIT/" + rs.field(0).text() + ".qor"))) form = rs.field(0).text();
    ASSERT_FALSE(form.isEmpty());
    forms::frmform* w = OpenClientMode("C001");
    ASSERT_TRUE(SelectCategory(w, "AFFIDAVIT"));
    QString seen;
    // Starts as true, and seen starts empty, so the test fails if the dialog never appears and the
    // callback leaves early.
    bool editorOpenedFirst = true;
    // Must be queued before Act1, which blocks while the modal dialog is open. The callback then
    // runs from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* help = qobject_cast<forms::FrmHelp*>(QApplication::activeModalWidget());
        if (!help) return;
        // The existence check comes first, so the editor is not asked for when there is none yet.
        editorOpenedFirst = shell::ObjEditorExists() && shell::ObjEditor().DocumentPath() == forms::TempDocumentPath();
        for (QLabel* l : help->findChildren<QLabel*>())
            if (l->text().startsWith("No Fields are inserted in selected form.")) seen = l->text();
        // Closes the dialog so that Act1 can go on to open the container; without the click the
        // test would hang.
        QTest::mouseClick(help->cmd1(), Qt::LeftButton);
    });
    w->Act1(form, 1);
    EXPECT_EQ(seen, "No Fields are inserted in selected form. Please see help to know how to insert fields.");
    EXPECT_FALSE(editorOpenedFirst);
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), forms::TempDocumentPath());
}

// A form filled from the forms window is saved under the form's own name,
// from its modified copy as from its shipped template, and frmsave finds it by
// the name its line carries.
TEST_F(Filling, TheFilledFormIsSavedUnderTheFormsOwnNameFromEitherTemplate)
{
    InsertClient("listemp", FullClient());
    AddFormRow(catId, "Deed of gift", "tpl");
    QFile shipped(File("Reports/MY FILLS/tpl.qor"));
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.write(Rtf({"Shipped #PAN#"}));
    shipped.close();
    for (const bool modified : {true, false}) {
        SCOPED_TRACE(modified ? "modified copy" : "shipped template");
        // Both folders are emptied for each round. A file saved in the first round could otherwise
        // satisfy the second, and a modified copy left behind would be preferred to the shipped
        // template.
        QDir(shell::DataPath + "/SaveForm").removeRecursively();
        QDir(File("NewReport")).removeRecursively();
        if (modified) {
            QDir().mkpath(File("NewReport/MY FILLS"));
            QFile copy(File("NewReport/MY FILLS/tpl.qor"));
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            copy.write(Rtf({"Copy #PAN#"}));
        }
        forms::frmform* w = OpenClientMode("C001");
        ASSERT_TRUE(SelectCategory(w, "MY FILLS"));
        ASSERT_TRUE(SelectForm(w, "DEED OF GIFT"));
        w->Grid_DblClick();
        ASSERT_TRUE(shell::ObjEditor().Save());
        const QString folder = shell::DataPath + "/SaveForm/C001";
        // The file takes the display name from the form's row, in its original case, and not the
        // template's name tpl. When Act1 is called directly with tpl, as in Fill, the file is
        // named tpl.qor.
        EXPECT_EQ(QDir(folder).entryList({"*.qor"}), QStringList{"Deed of gift.qor"});
        QFile index(folder + "/List.txt");
        ASSERT_TRUE(index.open(QIODevice::ReadOnly));
        const QList<QByteArray> fields = index.readAll().split(',');
        // The whole index is split, not just its first line. Three pieces therefore mean a single
        // entry, as two lines of three fields would give five.
        ASSERT_EQ(fields.size(), 3);
        EXPECT_EQ(fields[0], "MY FILLS");
        EXPECT_EQ(fields[1], "Deed of gift");
        EXPECT_TRUE(shell::ObjEditor().OpenDocument(folder + "/Deed of gift.qor"));
        // The first word tells which template was filled, so each round proves that it used the
        // intended one.
        EXPECT_TRUE(shell::ObjEditor().Document().toPlainText().startsWith(modified ? "Copy ABCDE1234F" : "Shipped ABCDE1234F"));
    }
}
