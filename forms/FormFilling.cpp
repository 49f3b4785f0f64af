#include "forms/FormFilling.h"

#include "forms/CurrentClient.h"
#include "forms/FormOpening.h"
#include "forms/Maintenance.h"
#include "forms/frmform.h"
#include "platform/Error.h"
#include "platform/SkipFailure.h"
#include "platform/client/ClientTables.h"
#include "platform/os/Paths.h"
#include "shell/ClientFields.h"
#include "shell/ClientQueries.h"
#include "shell/Components.h"
#include "shell/Globals.h"

#include <QHash>
#include <functional>

namespace forms {

using Opt = std::optional<QString>;
using platform::db::Recordset;
using platform::SkipFailure;

namespace {

// A column of a row: the decoded one where the name stands twice; absent
// when the row or the column is missing or the value is NULL.
struct Column {
    bool present = false;  // the row and the column exist
    Opt value;
};

Column column(const std::optional<Recordset>& row, const QString& name)
{
    if (!row || row->eof() || !row->hasField(name)) return {};
    const platform::db::Field f = row->lastField(name);
    return {true, f.isNull() ? Opt() : Opt(f.text())};
}

// The row the values come from: B when there is one, else A.
const std::optional<Recordset>& source(const ClientRows& rows) { return rows.b ? rows.b : rows.a; }

// A plain value or a piece of a joined one: NULL counts as empty text; a
// missing row or column fails.
struct Failed {};
QString text(const std::optional<Recordset>& row, const QString& name)
{
    const Column c = column(row, name);
    if (!c.present) throw Failed{};
    return c.value.value_or(QString());
}
// The value that goes through CleanAddress alone: NULL fails there.
Opt raw(const std::optional<Recordset>& row, const QString& name)
{
    const Column c = column(row, name);
    if (!c.present) throw Failed{};
    return c.value;
}

QString joined(const std::optional<Recordset>& row, std::initializer_list<const char*> names, const QString& sep)
{
    QStringList parts;
    for (const char* n : names) parts << text(row, QString::fromLatin1(n));
    return parts.join(sep);
}

Opt cleaned(const Opt& v)
{
    Opt out = CleanAddress(v);
    if (!out) throw Failed{};
    return out;
}

QString address(const std::optional<Recordset>& row, const QString& r)
{
    auto c = [&](const char* n) { return text(row, QString::fromLatin1(n) + r); };
    return *cleaned(c("cHouseNo") + u',' + c("cHouseName") + u',' + c("cStreet") + u',' + c("cArea") + u',' +
                    c("cCity") + u',' + c("cState") + u'-' + c("cPin"));
}

QString phone(const std::optional<Recordset>& row, const QString& r)
{
    const Column std = column(row, QStringLiteral("cStdCode") + r);
    const Column ph = column(row, QStringLiteral("cPhone") + r);
    if (!std.present || !ph.present) throw Failed{};
    if (std.value && std.value->isEmpty()) return *cleaned(ph.value);
    return *cleaned(std.value.value_or(QString()) + u'-' + ph.value.value_or(QString()));
}

using ValueFn = std::function<QString(const ClientRows&)>;

const QHash<QString, ValueFn>& valueTable()
{
    static const QHash<QString, ValueFn> table = [] {
        QHash<QString, ValueFn> t;
        auto plain = [&t](const char* marker, const char* col) {
            t.insert(QString::fromLatin1(marker),
                     [c = QString::fromLatin1(col)](const ClientRows& r) { return text(source(r), c); });
        };
        t.insert(QStringLiteral("#Status#"), [](const ClientRows& r) {
            if (!r.status) throw Failed{};
            return *r.status;
        });
        t.insert(QStringLiteral("#Full Name#"), [](const ClientRows& r) {
            return joined(source(r), {"cTitle", "cName", "cMidName", "cLastName"}, QStringLiteral(" "));
        });
        plain("#First Name#", "cName");
        plain("#Company Name#", "cName");
        plain("#Mid Name#", "cMidName");
        plain("#Last Name#", "cLastName");
        t.insert(QStringLiteral("#Spouse Name#"),
                 [](const ClientRows& r) { return joined(source(r), {"cTitle2", "cSignPerson"}, QStringLiteral(" ")); });
        t.insert(QStringLiteral("#Father Name#"),
                 [](const ClientRows& r) { return joined(source(r), {"cTitle1", "CFather"}, QStringLiteral(" ")); });
        plain("#DOB#", "dDob");
        plain("#Incorp Date#", "dDob");
        plain("#Signing Name#", "cSignPerson");
        plain("#Marital Status#", "cMaritalStat");
        plain("#GIR#", "cGir");
        plain("#Circle#", "cCircle");
        plain("#Range#", "cRange");
        plain("#Ward#", "CWard");
        plain("#Area Code#", "cAreaCode");
        plain("#AO Type#", "cAoType");
        plain("#Range Code#", "cRangeCode");
        plain("#AO No#", "cAoNo");
        plain("#PAN#", "CPan");
        plain("#Reg No#", "cRegist");
        t.insert(QStringLiteral("#Full Address(OA)#"), [](const ClientRows& r) { return address(source(r), QString()); });
        t.insert(QStringLiteral("#Full Address(RA)#"),
                 [](const ClientRows& r) { return address(source(r), QStringLiteral("R")); });
        const char* parts[][3] = {{"Flat No", "cHouseNo", ""},    {"Building Name", "cHouseName", ""},
                                  {"Street", "cStreet", ""},      {"Area", "cArea", ""},
                                  {"City", "cCity", ""},          {"State", "cState", ""},
                                  {"PIN Code", "cPin", ""}};
        for (const auto& p : parts)
            for (const char* side : {"OA", "RA"}) {
                const QString marker = u'#' + QString::fromLatin1(p[0]) + u'(' + QString::fromLatin1(side) + QStringLiteral(")#");
                const QString col = QString::fromLatin1(p[1]) + (side[0] == 'R' ? QStringLiteral("R") : QString());
                t.insert(marker, [col](const ClientRows& r) { return *cleaned(raw(source(r), col)); });
            }
        t.insert(QStringLiteral("#District(OA)#"), [](const ClientRows&) { return QString(); });
        t.insert(QStringLiteral("#District(RA)#"), [](const ClientRows&) { return QString(); });
        t.insert(QStringLiteral("#Phone No(OA)#"), [](const ClientRows& r) { return phone(source(r), QString()); });
        t.insert(QStringLiteral("#Phone No(RA)#"),
                 [](const ClientRows& r) { return phone(source(r), QStringLiteral("R")); });
        for (const char* m : {"#Mobile No(OA)#", "#Mobile No(RA)#"})
            t.insert(QString::fromLatin1(m),
                     [](const ClientRows& r) { return *cleaned(raw(source(r), QStringLiteral("cMobile"))); });
        t.insert(QStringLiteral("#Residential Status#"), [](const ClientRows& r) {
            if (!r.a || r.a->eof()) throw Failed{};
            const Column c = column(r.a, QStringLiteral("cResiStatus"));
            // the client master reads the code back by the same rule
            return *cleaned(platform::client::ResidentialStatusText(c.value.value_or(QString())));
        });
        t.insert(QStringLiteral("#Sex#"), [](const ClientRows& r) { return *cleaned(raw(r.a, QStringLiteral("cSex"))); });
        return t;
    }();
    return table;
}

// A failed query counts as no row.
std::optional<Recordset> clientRow(shell::ClientTable table, const QString& code)
{
    try {
        return ClientRowOf(table, code);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

const QStringList& FillerLabels()
{
    static const QStringList labels = {
        "Status", "Full Name", "First Name", "Mid Name", "Last Name", "Spouse Name", "Father Name", "DOB", "Sex",
        "Marital Status", "GIR", "Circle", "Range", "Ward", "Area Code", "AO Type", "Range Code", "AO No", "PAN",
        "Full Address(OA)", "Full Address(RA)", "Company Name", "Signing Name", "Incorp Date", "Reg No",
        "Full Address(OA)", "Flat No(OA)", "Building Name(OA)", "Street(OA)", "Area(OA)", "City(OA)", "District(OA)",
        "State(OA)", "PIN Code(OA)", "Phone No(OA)", "Mobile No(OA)", "Full Address(RA)", "Flat No(RA)",
        "Building Name(RA)", "Street(RA)", "Area(RA)", "City(RA)", "District(RA)", "State(RA)", "PIN Code(RA)",
        "Phone No(RA)", "Mobile No(RA)", "Residential Status", "Sex"};
    return labels;
}

Opt CleanAddress(const Opt& value)
{
    if (!value) return std::nullopt;
    QStringList kept;
    for (const QString& part : value->split(u','))
        if (!part.isEmpty() && part != u" ") kept << part;
    QString out = kept.join(u',');
    if (out.trimmed() == u"-") out.clear();
    if (out.endsWith(u'-')) out.chop(1);
    if (out.startsWith(u'-')) out.remove(0, 1);
    return out;
}

ClientRows ReadClientRows(const QString& code)
{
    ClientRows rows;
    rows.a = clientRow(shell::ClientTable::Clients, code);
    rows.b = clientRow(shell::ClientTable::AssessmentYears, code);
    if (rows.a) SkipFailure([&] { rows.status = shell::StatusNameOf(column(rows.a, QStringLiteral("cStatus")).value); });
    return rows;
}

Opt MarkerValue(const QString& marker, const ClientRows& rows)
{
    const auto it = valueTable().constFind(marker);
    if (it == valueTable().constEnd()) return std::nullopt;
    try {
        return (*it)(rows);
    } catch (...) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------- forms window

void frmform::Act1(const QString& frmpath, long cat_id, const QString& frmname)
{
    const QString cat = SelectedCategory();
    const QString reports = QStringLiteral("Reports"), newReport = QStringLiteral("NewReport");
    auto firstOf = [](const QString& a, const QString& b) { return platform::FileExists(a) ? a : b; };
    if (IsUsersOwnFile(frmpath, cat_id)) {
        if (platform::ExtensionOf(frmpath) == u"xls") {
            SkipFailure([&] { OBJ_->OpenIfThere(TreePath(reports, cat, frmpath)); });
            return;
        }
        if (frmpath.right(3).toLower() != u"qor") {
            SkipFailure([&] { shell::ObjEditor().SetEditModes(true, true, true); });
            QString path;
            SkipFailure([&] { path = TreePath(reports, cat, frmpath); });
            if (!path.isEmpty()) shell::OpenAndShowDocument(path);
            return;
        }
        QString path;
        SkipFailure([&] { path = firstOf(TreePath(newReport, cat, frmpath), TreePath(reports, cat, frmpath)); });
        // a document that cannot be read is never filled in place of this one
        if (path.isEmpty() || !shell::OpenForEditor(path)) return;
    } else {
        QString copy, shipped, container;
        SkipFailure([&] { copy = TreePath(newReport, cat, frmpath + QStringLiteral(".qor")); });
        SkipFailure([&] { shipped = TreePath(reports, cat, frmpath + QStringLiteral(".qor")); });
        SkipFailure([&] { container = TreePath(reports, cat, frmpath + QStringLiteral(".hex")); });
        if (!copy.isEmpty() && platform::FileExists(copy)) {
            if (!shell::OpenForEditor(copy)) return;
        } else if (!shipped.isEmpty() && platform::FileExists(shipped)) {
            if (!shell::OpenForEditor(shipped)) return;
        } else {
            SkipFailure([&] { ShowFieldsHelp(this); });
            if (container.isEmpty() || !shell::UnpackForEditor(container, TempDocumentFolder()) ||
                !shell::OpenForEditor(TempDocumentPath(), frmpath))
                return;
        }
    }

    // The client is the client list's selected row, its code as the grid holds it.
    const QString code = CurrentClientRow().code;
    const ClientRows rows = ReadClientRows(code);

    SkipFailure([&] {
        platform::EditorTextObject& doc = shell::ObjEditor().EditorText();
        const QStringList& labels = FillerLabels();
        for (int pass = 0; pass < kFillerPasses; ++pass)
            for (const QString& label : labels) {
                doc.Find(u'#' + label + u'#', 1, 16);
                const QString selected = doc.SelText();
                if (!valueTable().contains(selected)) continue;
                if (const Opt value = MarkerValue(selected, rows)) doc.SetSelText(*value);
            }
    });
    SkipFailure([&] { shell::ObjEditor().SetEditModes(true, false, false); });
    // the filled form is saved under the form's own name, not its template's file name
    SkipFailure([&] {
        shell::ObjEditor().SetClientSaveTarget(shell::DataPath, code, shell::CurrentCategory, frmname);
    });
    SkipFailure([&] {
        bool show = true;
        shell::ObjEditor().ShowEditor(show);
    });
    SkipFailure([&] { shell::ObjEditor().EditorText().SetSelStart(0); });
}

}  // namespace forms
