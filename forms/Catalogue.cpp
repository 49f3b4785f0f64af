#include "forms/Catalogue.h"

#include "forms/CatalogueData.h"
#include "platform/db/Connection.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QVariantList>
#include <algorithm>
#include <optional>

namespace forms {

using platform::db::Connection;

const QString kCreateCategoryTable = QStringLiteral(
    "Create Table if not exists FM_Category (cat_id int(3) Primary Key, catname char(50),IsMasterRec Tinyint(1))");
const QString kCreateFormsTable = QStringLiteral(
    "Create Table if not exists FM_Forms (frmname text, frmid int(5), frmpath varchar(255), cat_id int(3) references "
    "FM_Category(cat_id),IsMasterRec Tinyint(1))");
const QString kFormerNewItrName = QStringLiteral("NEW I.T.R. FORMS");
const QString kNewItrName = QStringLiteral("NEW ITR Form");

namespace {

// Rows per multi-row statement. Each statement is one commit on the server:
// one per row would cost a disk sync per row.
constexpr int kRowsPerInsert = 250;
constexpr int kRowsPerMatch = 100;

long long count(const QString& sql)
{
    auto rs = shell::ObjConnection().execute(sql);
    return rs.eof() ? 0 : rs.field(0).toLongLong();
}

bool hasColumn(const QString& table, const QString& column)
{
    auto rs = shell::ObjConnection().execute(QStringLiteral("select * from ") + table + QStringLiteral(" limit 0"));
    for (const QString& name : rs.fieldNames())
        if (name.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The forms table declares cat_id as a reference to FM_Category, which this
// server enforces. The restore deletes and re-inserts the shipped categories
// under the same ids while their forms stay, so the check is off meanwhile and
// back to its former value afterwards, also when a statement fails.
class ForeignKeyChecksOff {
public:
    explicit ForeignKeyChecksOff(Connection& c) : c_(c)
    {
        auto rs = c_.execute(QStringLiteral("select @@foreign_key_checks"));
        former_ = rs.eof() ? 1 : rs.field(0).toLongLong();
        c_.execute(QStringLiteral("set foreign_key_checks=0"));
    }
    ~ForeignKeyChecksOff()
    {
        try {
            c_.execute(QStringLiteral("set foreign_key_checks=") + QString::number(former_ ? 1 : 0));
        } catch (const platform::db::DbError&) {
            // The failure that ended the restore is the one to report.
        }
    }
    ForeignKeyChecksOff(const ForeignKeyChecksOff&) = delete;
    ForeignKeyChecksOff& operator=(const ForeignKeyChecksOff&) = delete;

private:
    Connection& c_;
    long long former_ = 1;
};

QString rowsOf(const QString& row, int n)
{
    QStringList rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) rows.append(row);
    return rows.join(u',');
}

}  // namespace

void CreateCategoryTable() { shell::ObjConnection().execute(kCreateCategoryTable); }

void CreateFormsTable() { shell::ObjConnection().execute(kCreateFormsTable); }

void UpgradeFormsTable()
{
    const bool hadFlag = hasColumn(QStringLiteral("FM_Forms"), QStringLiteral("IsMasterRec"));
    shell::AddColumnIfMissing(QStringLiteral("FM_Forms"), QStringLiteral("IsMasterRec"), QStringLiteral("Tinyint(1) NOT NULL"),
                       QStringLiteral("0"), QStringLiteral("N"));
    // When the column could not be added, the failure has been shown; the
    // count of the forms restore reports it again.
    if (!hadFlag && hasColumn(QStringLiteral("FM_Forms"), QStringLiteral("IsMasterRec"))) MarkFormerShippedForms();
}

void MarkFormerShippedForms()
{
    // Matched as the server compares names (without regard to case and
    // trailing blanks), the way every later lookup of a form finds it.
    const auto& forms = ShippedForms();
    Connection& c = shell::ObjConnection();
    for (size_t at = 0; at < forms.size(); at += kRowsPerMatch) {
        const int n = static_cast<int>(std::min<size_t>(kRowsPerMatch, forms.size() - at));
        QStringList conditions;
        QVariantList params;
        for (int i = 0; i < n; ++i) {
            const ShippedForm& f = forms[at + static_cast<size_t>(i)];
            conditions.append(QStringLiteral("(cat_id=? and frmname=?)"));
            params << f.catId << f.frmname;
        }
        c.execute(QStringLiteral("update FM_Forms set IsMasterRec=1 where ") + conditions.join(QStringLiteral(" or ")),
                  params);
    }
}

void MarkShippedCategories()
{
    if (count(QStringLiteral("select count(*) as crec from FM_Category")) > 0)
        shell::ObjConnection().execute(QStringLiteral(
            "update  FM_Category set IsMasterRec=1 where "
            "cat_id in(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32)"));
}

void RestoreShippedCategories()
{
    if (count(QStringLiteral("select count(*) as crec from FM_Category where IsMasterRec=1")) >= kShippedCategoryCount)
        return;
    Connection& c = shell::ObjConnection();
    ForeignKeyChecksOff unchecked(c);
    c.execute(QStringLiteral("delete from FM_Category where IsMasterRec=1"));

    // A category of the user's on a shipped id (he deleted a shipped category
    // and added his own, which took its id) would make the insert fail and stop
    // every start. It moves to the next free id with its own forms; its name,
    // and so its template folders, stay.
    auto clashing = c.execute(QStringLiteral("select cat_id from FM_Category where cat_id between 1 and ? order by cat_id"),
                              {kShippedCategoryCount});
    for (; !clashing.eof(); clashing.moveNext()) {
        const long long oldId = clashing.field(0).toLongLong();
        const long long newId =
            std::max<long long>(kShippedCategoryCount, count(QStringLiteral("select max(cat_id) from FM_Category"))) + 1;
        c.execute(QStringLiteral("update FM_Category set cat_id=? where cat_id=?"), {newId, oldId});
        c.execute(QStringLiteral("update FM_Forms set cat_id=? where cat_id=? and coalesce(IsMasterRec,0)<>1"),
                  {newId, oldId});
    }

    QVariantList params;
    for (const ShippedCategory& cat : ShippedCategories())
        params << cat.catId << (cat.catId == 28 ? kFormerNewItrName : cat.catname);
    c.execute(QStringLiteral("insert into FM_Category values") +
                  rowsOf(QStringLiteral("(?, ?,1)"), static_cast<int>(ShippedCategories().size())),
              params);
}

void RenameNewItrCategory()
{
    shell::ObjConnection().execute(
        QStringLiteral("update FM_Category set catname='NEW ITR Form' where catname='NEW I.T.R. FORMS'"));
}

void RestoreShippedForms()
{
    if (count(QStringLiteral("select count(*) as crec from FM_Forms where IsMasterRec=1")) != kShippedFormCount)
        SeedFormsCatalogue();
}

void SeedFormsCatalogue()
{
    Connection& c = shell::ObjConnection();
    c.execute(QStringLiteral("delete from FM_Forms where IsMasterRec=1"));
    // Names go in as bound values, so every blank, apostrophe, comma and
    // backslash is stored as it stands.
    const auto& forms = ShippedForms();
    for (size_t at = 0; at < forms.size(); at += kRowsPerInsert) {
        const int n = static_cast<int>(std::min<size_t>(kRowsPerInsert, forms.size() - at));
        QVariantList params;
        params.reserve(n * 4);
        for (int i = 0; i < n; ++i) {
            const ShippedForm& f = forms[at + static_cast<size_t>(i)];
            params << f.frmname << f.frmid << f.frmpath << f.catId;
        }
        c.execute(QStringLiteral("insert into FM_Forms values") + rowsOf(QStringLiteral("(?,?,?,?,1)"), n), params);
    }
}

long long CategoryIdOf(const QString& name)
{
    auto rs = shell::ObjConnection().execute(QStringLiteral("select cat_id, catname from FM_Category where catname=? order by cat_id"),
                                      {name});
    std::optional<long long> found;
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.field(1).text() != name) continue;
        const long long id = rs.field(0).toLongLong();
        if (!found || id > kShippedCategoryCount) found = id;
    }
    if (!found)
        throw platform::db::DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."),
                                    3021, QStringLiteral("ADODB.Recordset"));
    return *found;
}

// ---------------------------------------------------------------- the forms window's statements

const QString kFormSearchQuery =
    QStringLiteral("select ucase(frmname) from FM_Forms where cat_id=? and frmName like ? order by frmname");

namespace {

long long nextId(const QString& sql)
{
    auto rs = shell::ObjConnection().execute(sql);
    const auto f = rs.field(0);
    return f.isNull() ? 1 : f.toLongLong() + 1;
}

}  // namespace

platform::db::Recordset CategoriesByName()
{
    return shell::ObjConnection().execute(QStringLiteral("select * from FM_Category ORDER BY catname"));
}

QStringList CategoryNames()
{
    auto rs = shell::ObjConnection().execute(QStringLiteral("select catname from FM_Category"));
    QStringList names;
    for (; !rs.eof(); rs.moveNext()) names << rs.field(0).text();
    return names;
}

long long CountCategoriesNamed(const QString& name)
{
    auto rs = shell::ObjConnection().execute(
        QStringLiteral("select count(*) from FM_Category where upper(rtrim(catname))=upper(rtrim(?))"), {name});
    return rs.field(0).toLongLong();
}

long long NextCategoryId() { return nextId(QStringLiteral("select max(cat_id) as mcat from FM_Category")); }

void AddCategory(long long catId, const QString& name)
{
    shell::ObjConnection().execute(QStringLiteral("insert into FM_Category (cat_id, catname) values (?, ?)"), {catId, name});
}

void DeleteCategoryRow(long long catId)
{
    shell::ObjConnection().execute(QStringLiteral("Delete from FM_Category where cat_id=?"), {catId});
}

platform::db::Recordset FormNamesOf(long long catId, const QString& keyword)
{
    if (keyword.isEmpty())
        return shell::ObjConnection().execute(
            QStringLiteral("select ucase(frmname) from FM_Forms where cat_id=? order by frmname"), {catId});
    return shell::ObjConnection().execute(kFormSearchQuery, {catId, u'%' + keyword + u'%'});
}

CatalogueForm FormByName(const QString& name)
{
    auto rs = shell::ObjConnection().execute(
        QStringLiteral("select cat_id, frmpath, frmname from FM_Forms where frmname=?"), {name});
    return {static_cast<long>(rs.field(0).toLongLong()), rs.field(1).text(), rs.field(2).text()};
}

long long NextFormId() { return nextId(QStringLiteral("select max(frmid) as mcat from FM_Forms")); }

void AddForm(long long frmid, long long catId, const QString& frmname, const QString& frmpath)
{
    shell::ObjConnection().execute(QStringLiteral("insert into FM_Forms (frmid, cat_id, frmname, frmpath) values (?, ?, ?, ?)"),
                            {frmid, catId, frmname, frmpath});
}

void DeleteFormsOfCategory(long long catId)
{
    shell::ObjConnection().execute(QStringLiteral("Delete from FM_Forms where cat_id=?"), {catId});
}

void DeleteFormNamed(const QString& name, long long lastProtected)
{
    shell::ObjConnection().execute(QStringLiteral("Delete from FM_Forms where frmname=? and cat_id>?"), {name, lastProtected});
}

}  // namespace forms
