/*
 * Enters three clients through the controls of the client master, then opens two forms for each
 * and compares the filled text with what the master shows. SetUp seeds the status rows and a form
 * with one marker per editor field label. The expected values are read from the master's own boxes
 * after the client is loaded again, so the comparison is between screen and document, not between
 * typed text and document. FillFor then goes through the client list, the forms window and the one
 * shared editor, and hands back the document's plain text.
 */
#include "ClientMasterKeys.h"
#include "FormsFixture.h"

#include "forms/ClientWindows.h"
#include "forms/FrmClientApp.h"
#include "forms/frmList.h"
#include "platform/client/ClientMaster.h"
#include "platform/client/ClientTables.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Components.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "platform/editor/DocumentEditor.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <functional>

using platform::client::ClientMaster;

namespace {

// Each line becomes one paragraph, so line i of the list comes back as line i of the document's
// plain text. The lines go in unescaped: a brace or backslash in one would be read as RTF.
QByteArray Rtf(const QStringList& lines)
{
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (const QString& l : lines) out += l.toUtf8() + "\\par ";
    return out + "}";
}

// Stops at the first child window whose widget bears the name. The result is null when no window
// matches and also when the matching widget is not a T.
template <typename T>
T* OpenChild(const QString& name)
{
    for (QMdiSubWindow* sub : shell::MainWindow().MdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name) return qobject_cast<T*>(sub->widget());
    return nullptr;
}

}  // namespace

// A client entered in the client master, picked in the client list and a form
// filled for it in the forms window: what the filled form says is what the
// master shows, field by field.
class MasterToForm : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        forms::RegisterClientWindows();
        platform::client::CreateClientTables(shell::ObjConnection());
        Exec("insert into listfill (cType, cCode, cName) values ('Status','01','Individual'), ('Status','02','Firm')");
        // A form of the user's own that carries every marker.
        catId = AddCategoryRow("MY FILLS");
        QStringList lines;
        // The label serves as caption and as marker: PAN gives the line "PAN: #PAN#", and only the
        // part after the colon should change when the form is filled.
        for (const QString& label : platform::DocumentEditor::FieldLabels()) lines << label + ": #" + label + "#";
        QFile f(File("Reports/MY FILLS/every.qor"));
        // QFile creates no folders, so Reports/MY FILLS has to exist by the time this runs.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Rtf(lines));
        // Closed by hand so that the whole template is on disk before a catalogue row points to
        // it.
        f.close();
        AddFormRow(catId, "Every field", "every");
    }

    static void Keys(ClientMaster* m, const QString& column, const QString& text) { masterkeys::Keys(m, column, text); }
    static void Click(ClientMaster* m, const char* button) { masterkeys::Click(m, button); }

    // What the master shows for a column: its box's text or its list's text.
    static QString Shown(ClientMaster* m, const QString& column)
    {
        // The list is tried first. A column with neither list nor box gives a text such as "<no
        // box cPin>", which turns up in the failed comparison instead of crashing the run.
        if (QComboBox* list = m->ListBox(column)) return list->currentText();
        QLineEdit* box = m->FieldBox(column);
        return box ? box->text() : QStringLiteral("<no box %1>").arg(column);
    }

    // Opens the form for the client through the client list and the forms
    // window and returns the filled document's text.
    QString FillFor(const QString& code, const QString& category, const std::function<bool(const QString&)>& form)
    {
        RunCommand("mnufilled");
        auto* list = OpenChild<forms::frmList>("frmList");
        // The googletest ASSERT macros need a void function, so each step that fails returns a
        // short text in angle brackets. It can't equal the expected document, and it tells in the
        // failure output how far the road got.
        if (!list) return "<no client list>";
        int row = -1;
        // Row 0 is skipped and the code is looked for in column 0. The loop doesn't stop at a hit,
        // so with duplicate codes the last row would win.
        for (int r = 1; r < list->vsfEmpList()->Rows(); ++r)
            if (list->vsfEmpList()->TextMatrix(r, 0) == code) row = r;
        if (row < 0) return "<client not listed>";
        list->vsfEmpList()->SetRow(row);
        list->vsfEmpList_DblClick();
        // Runs whatever the double-click left in the event queue before the forms window is asked
        // for.
        QCoreApplication::processEvents();
        forms::frmform* w = Window();
        if (!w) return "<no forms window>";
        if (!SelectCategory(w, category)) return "<no category>";
        int formRow = -1;
        // Unlike the client list, this grid is searched from row 0, and the first name in column 1
        // that the predicate accepts ends the loop.
        for (int r = 0; r < w->Grid()->Rows() && formRow < 0; ++r)
            if (form(w->Grid()->TextMatrix(r, 1))) formRow = r;
        if (formRow < 0) return "<no form>";
        w->Grid()->SetRow(formRow);
        w->Grid_DblClick();
        // The editor is shared by the whole shell, so the text is taken here, before another
        // opening can replace it.
        return shell::ObjEditor().Document().toPlainText();
    }

    long long catId = 0;
};

TEST_F(MasterToForm, AFilledFormSaysWhatTheMasterShowsForEveryResidentialStatus)
{
    struct Client {
        const char* code;
        const char* first;
        int residenceDowns;  // Down keys in the residential status list
        const char* residence;
        const char* sex;
        const char* marital;
        // Index set directly on the status box, while the residential status is reached with keys.
        int statusItem;
    };
    // The residence texts are compared literally after loading. The sex and marital texts are only
    // keyed in, so "M" need not be what the list ends up showing.
    const Client clients[] = {
        {"R01", "Asha", 0, "Resident", "Female", "Married", 1},
        {"R02", "Bala", 1, "Non Resident", "M", "Unmarried", 2},
        {"R03", "Chitra", 2, "Resident But not Ordinarily Resident", "Transgender", "Living apart", 1},
    };
    const QStringList typed = {"cTitle", "cmidname", "clastname", "cTitle1", "cFather", "cTitle2", "cSignPerson",
                               "dDOB", "cPAN", "cRegist", "cGir", "cCircle", "cRange", "CWard", "cAreaCode",
                               "cAoType", "cRangeCode", "cAoNo", "cHouseNo", "cHouseName", "cStreet", "cArea",
                               "cCity", "cState", "cPin", "cStdCode", "cPhone", "cMobile", "cFax", "cEmail",
                               "cWebsite", "cHouseNoR", "cHouseNameR", "cStreetR", "cAreaR", "cCityR", "cStateR",
                               "cPinR", "cStdCodeR", "cPhoneR"};
    for (const Client& c : clients) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        RunCommand("mnuclnt");
        auto* app = OpenChild<forms::FrmClientApp>("FrmClientApp");
        ASSERT_NE(app, nullptr);
        ClientMaster* m = app->ClientMaster1();
        Click(m, "cmdNew");
        Keys(m, "cCodeNo", code);
        Keys(m, "cName", QString::fromLatin1(c.first));
        // Drops the column's first letter and adds the code: cCity for R01 is typed as "City-R01",
        // and cCityR as "CityR-R01". Every column gets its own text, so two swapped fields can't
        // go unnoticed. The date of birth gets such a text too.
        for (const QString& column : typed) Keys(m, column, column.mid(1) + u'-' + code);
        Keys(m, "cSex", QString::fromLatin1(c.sex));
        Keys(m, "cMaritalStat", QString::fromLatin1(c.marital));
        m->StatusBox()->setCurrentIndex(c.statusItem);
        QComboBox* residence = m->ListBox("cResiStatus");
        residence->setFocus();
        // Counts from the entry a new client starts on: no key leaves "Resident", two keys reach
        // "Resident But not Ordinarily Resident".
        for (int i = 0; i < c.residenceDowns; ++i) QTest::keyClick(residence, Qt::Key_Down);
        Click(m, "cmdSave");
        // A message box during entry or saving ends the test here, with its prompts in the output.
        ASSERT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(" | ").toStdString();
        ASSERT_EQ(m->StatusLine(), "Client " + code + " saved.");

        // What the master shows once the client is read back.
        ASSERT_TRUE(m->LoadClient(code));
        // The one master value checked against a literal. The later checks take their expectation
        // from the master, so this is what ties the number of Down keys to a wording.
        EXPECT_EQ(Shown(m, "cResiStatus"), QString::fromLatin1(c.residence));
        auto s = [&](const char* column) { return Shown(m, QString::fromLatin1(column)); };
        // The side is the column suffix, empty for the (OA) fields and "R" for the (RA) ones. Six
        // parts are joined by commas without spaces and the PIN follows a dash; an empty part
        // would still leave its comma.
        auto address = [&](const char* side) {
            const QString r = QString::fromLatin1(side);
            return QStringList{Shown(m, "cHouseNo" + r), Shown(m, "cHouseName" + r), Shown(m, "cStreet" + r),
                               Shown(m, "cArea" + r), Shown(m, "cCity" + r), Shown(m, "cState" + r)}
                       .join(u',') +
                   u'-' + Shown(m, "cPin" + r);
        };
        // The order has to be that of FieldLabels, because the lines are compared by position.
        // Some columns serve several labels: cMobile fills both mobile numbers and dDOB also the
        // incorporation date. The spouse line has a title before cSignPerson, the signing name has
        // none. Both districts are expected blank.
        const std::vector<std::pair<QString, QString>> expected = {
            {"Status", m->StatusBox()->currentText()},
            {"Full Name", QStringList{s("cTitle"), s("cName"), s("cmidname"), s("clastname")}.join(u' ')},
            {"First Name", s("cName")},
            {"Mid Name", s("cmidname")},
            {"Last Name", s("clastname")},
            {"Spouse Name", s("cTitle2") + u' ' + s("cSignPerson")},
            {"Father Name", s("cTitle1") + u' ' + s("cFather")},
            {"DOB", s("dDOB")},
            {"Sex", s("cSex")},
            {"Marital Status", s("cMaritalStat")},
            {"GIR", s("cGir")},
            {"Circle", s("cCircle")},
            {"Range", s("cRange")},
            {"Ward", s("CWard")},
            {"Area Code", s("cAreaCode")},
            {"AO Type", s("cAoType")},
            {"Range Code", s("cRangeCode")},
            {"AO No", s("cAoNo")},
            {"PAN", s("cPAN")},
            {"Full Address(OA)", address("")},
            {"Full Address(RA)", address("R")},
            {"Company Name", s("cName")},
            {"Signing Name", s("cSignPerson")},
            {"Incorp Date", s("dDOB")},
            {"Reg No", s("cRegist")},
            {"Flat No(OA)", s("cHouseNo")},
            {"Building Name(OA)", s("cHouseName")},
            {"Street(OA)", s("cStreet")},
            {"Area(OA)", s("cArea")},
            {"City(OA)", s("cCity")},
            {"District(OA)", ""},
            {"State(OA)", s("cState")},
            {"PIN Code(OA)", s("cPin")},
            {"Phone No(OA)", s("cStdCode") + u'-' + s("cPhone")},
            {"Mobile No(OA)", s("cMobile")},
            {"Flat No(RA)", s("cHouseNoR")},
            {"Building Name(RA)", s("cHouseNameR")},
            {"Street(RA)", s("cStreetR")},
            {"Area(RA)", s("cAreaR")},
            {"City(RA)", s("cCityR")},
            {"District(RA)", ""},
            {"State(RA)", s("cStateR")},
            {"PIN Code(RA)", s("cPinR")},
            {"Phone No(RA)", s("cStdCodeR") + u'-' + s("cPhoneR")},
            {"Mobile No(RA)", s("cMobile")},
            {"Residential Status", s("cResiStatus")},
        };
        // Guards the comparison by position: a label added to the editor without an entry here
        // stops the test.
        ASSERT_EQ(expected.size(), size_t(platform::DocumentEditor::FieldLabels().size()));
        // Entry 1 is "Full Name". These copies are made before FillFor brings up other windows, so
        // nothing below reads the master again.
        const QString fullName = expected[1].second;
        const QString residenceShown = s("cResiStatus");
        const QString statusShown = m->StatusBox()->currentText();
        const QString addressR = address("R");

        // The row was added as "Every field", but the grid shows names in capitals.
        const QStringList every =
            FillFor(code, "MY FILLS", [](const QString& name) { return name == "EVERY FIELD"; }).split(u'\n');
        // value() gives an empty string past the end, so a short document fails line by line
        // instead of reading out of range.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(every.value(int(i)), expected[i].first + ": " + expected[i].second);

        // The shipped Form 12A says the same.
        const QString form12A = FillFor(code, "INCOME TAX", [](const QString& name) {
            return name.startsWith("FORM-12A:", Qt::CaseInsensitive);
        });
        // The closing full stop matters: without it "Resident" would also be found at the start of
        // "Resident But not Ordinarily Resident".
        EXPECT_TRUE(form12A.contains("the residential status for the year is " + residenceShown + "."))
            << form12A.toStdString();
        EXPECT_TRUE(form12A.contains("That the status of the deponent is " + statusShown)) << form12A.toStdString();
        EXPECT_TRUE(form12A.contains("I, " + fullName + ", ")) << form12A.toStdString();
        EXPECT_TRUE(form12A.contains("residing at " + addressR + ", ")) << form12A.toStdString();
        // A # left in the text would mean a marker that was not replaced.
        EXPECT_FALSE(form12A.contains(u'#')) << form12A.toStdString();
    }
}
