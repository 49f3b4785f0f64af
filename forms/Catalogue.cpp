#include "forms/Catalogue.h"

#include "forms/CatalogueData.h"
#include "platform/db/Connection.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QRandomGenerator>
#include <QThread>
#include <QVariantList>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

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

using platform::db::DbError;

// Rows per multi-row statement. Each statement is one commit on the server:
// one per row would cost a disk sync per row.
constexpr int kRowsPerInsert = 250;
constexpr int kRowsPerMatch = 100;
// Rounds of reading again after a conflict with another computer's check.
constexpr int kConflictRounds = 12;

long long count(Connection& c, const QString& sql, const QVariantList& params = {})
{
    auto rs = c.execute(sql, params);
    return rs.eof() ? 0 : rs.field(0).toLongLong();
}

bool hasColumn(Connection& c, const QString& table, const QString& column)
{
    auto rs = c.execute(QStringLiteral("show columns from ") + table);
    for (; !rs.eof(); rs.moveNext())
        if (rs.field(QStringLiteral("Field")).text().compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Every statement runs on its own (autocommit): none holds a row lock while
// it waits for the next, so a server-wide flush with read lock that another
// computer's window sends can never wait on a check that waits on it.

// The rows of a derived table, one select per row: the first names the columns.
QString selectRows(const QString& first, const QString& others, int n)
{
    QString sql = first;
    for (int i = 1; i < n; ++i) sql += QStringLiteral(" union all ") + others;
    return sql;
}

// A short pause before reading again, longer each round and never the same on
// two computers, so that two checks that met do not meet again.
void pauseBeforeRound(int round)
{
    QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(5, 20) * round));
}

QString formerOrShippedName(const ShippedCategory& cat) { return cat.catId == 28 ? kFormerNewItrName : cat.catname; }

// As the server compares names: without regard to case and trailing blanks.
bool sameName(QString a, QString b)
{
    while (a.endsWith(u' ')) a.chop(1);
    while (b.endsWith(u' ')) b.chop(1);
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isShippedNameOf(const ShippedCategory& cat, const QString& name)
{
    return sameName(name, cat.catname) || (cat.catId == 28 && sameName(name, kFormerNewItrName));
}

const ShippedCategory* shippedCategory(long long id)
{
    if (id < 1 || id > kShippedCategoryCount) return nullptr;
    const ShippedCategory& cat = ShippedCategories()[static_cast<size_t>(id - 1)];
    return cat.catId == id ? &cat : nullptr;
}

// The user's category `name` on the shipped id of `shipped` moves to a free id
// with its own forms, and the row it leaves becomes the shipped category
// (shipped forms already on it stay). Each statement can run again: the copy
// is made once (a user's category name is unique outside the shipped ids), and
// the last one changes the row only while it is still the user's, so a check
// on another computer that moved it already, or a start that stopped halfway,
// leaves one copy.
void moveUsersCategory(Connection& c, const ShippedCategory& shipped, const QString& name)
{
    const long long oldId = shipped.catId;
    const long long newId =
        std::max<long long>(kShippedCategoryCount, count(c, QStringLiteral("select max(cat_id) from FM_Category"))) + 1;
    c.execute(QStringLiteral("insert into FM_Category (cat_id, catname, IsMasterRec) "
                             "select ?, o.catname, o.IsMasterRec from FM_Category o "
                             "where o.cat_id=? and coalesce(o.IsMasterRec,0)<>1 and o.catname=? and not exists "
                             "(select 1 from FM_Category x where x.catname=o.catname and x.cat_id>? and "
                             "coalesce(x.IsMasterRec,0)<>1)"),
              {newId, oldId, name, kShippedCategoryCount});
    auto copy = c.execute(QStringLiteral("select max(cat_id) from FM_Category where catname=? and cat_id>? and "
                                         "coalesce(IsMasterRec,0)<>1"),
                          {name, kShippedCategoryCount});
    if (copy.eof() || copy.field(0).isNull()) return;
    const long long copyId = copy.field(0).toLongLong();
    c.execute(QStringLiteral("update FM_Forms set cat_id=? where cat_id=? and coalesce(IsMasterRec,0)<>1"), {copyId, oldId});
    c.execute(QStringLiteral("update FM_Category set catname=?, IsMasterRec=1 where cat_id=? and "
                             "coalesce(IsMasterRec,0)<>1 and catname=?"),
              {formerOrShippedName(shipped), oldId, name});
}

// A marked category outside the shipped ids with a shipped name: a copy that
// an earlier release made when two starts met. Its shipped forms double the
// shipped category's; the forms the user added to it go to the shipped one.
// In this order, each statement can run again.
void removeCopy(Connection& c, long long copyId, const ShippedCategory& shipped)
{
    c.execute(QStringLiteral("update FM_Forms set cat_id=? where cat_id=? and coalesce(IsMasterRec,0)<>1"),
              {shipped.catId, copyId});
    c.execute(QStringLiteral("delete from FM_Forms where cat_id=? and IsMasterRec=1"), {copyId});
    c.execute(QStringLiteral("delete from FM_Category where cat_id=? and IsMasterRec=1"), {copyId});
}

// The shipped forms' place in the list, by category and frmid (unique among them).
using FormKey = std::pair<long long, long long>;

const std::map<FormKey, const ShippedForm*>& shippedFormsByKey()
{
    static const std::map<FormKey, const ShippedForm*> byKey = [] {
        std::map<FormKey, const ShippedForm*> m;
        for (const ShippedForm& f : ShippedForms()) m.emplace(FormKey{f.catId, f.frmid}, &f);
        return m;
    }();
    return byKey;
}

// Deletes every marked row of the given keys (a NULL category or frmid reads
// as 0 and is matched as NULL).
void deleteMarkedRowsOf(Connection& c, const std::vector<FormKey>& keys)
{
    for (size_t at = 0; at < keys.size(); at += kRowsPerMatch) {
        const size_t n = std::min<size_t>(kRowsPerMatch, keys.size() - at);
        QStringList conditions;
        QVariantList params;
        for (size_t i = 0; i < n; ++i) {
            const FormKey& k = keys[at + i];
            conditions.append(QStringLiteral("(coalesce(cat_id,0)=? and coalesce(frmid,0)=?)"));
            params << k.first << k.second;
        }
        c.execute(QStringLiteral("delete from FM_Forms where IsMasterRec=1 and (") + conditions.join(QStringLiteral(" or ")) +
                      u')',
                  params);
    }
}

// Inserts the given shipped forms, each only where no marked row of its key is.
void insertShippedForms(Connection& c, const std::vector<const ShippedForm*>& rows)
{
    // Names go in as bound values, so every blank, apostrophe, comma and
    // backslash is stored as it stands.
    for (size_t at = 0; at < rows.size(); at += kRowsPerInsert) {
        const int n = static_cast<int>(std::min<size_t>(kRowsPerInsert, rows.size() - at));
        QVariantList params;
        params.reserve(n * 4);
        for (int i = 0; i < n; ++i) {
            const ShippedForm& f = *rows[at + static_cast<size_t>(i)];
            params << f.frmname << f.frmid << f.frmpath << f.catId;
        }
        // A bound text reaches the derived table as a fixed-width value, which
        // loses its trailing blanks; the cast keeps them.
        c.execute(QStringLiteral("insert into FM_Forms (frmname, frmid, frmpath, cat_id, IsMasterRec) "
                                 "select s.n, s.i, s.p, s.c, 1 from (") +
                      selectRows(QStringLiteral("select cast(? as char(4000)) as n, ? as i, cast(? as char(4000)) as p, ? as c"),
                                 QStringLiteral("select ?,?,?,?"), n) +
                      QStringLiteral(") s where not exists (select 1 from FM_Forms f where f.IsMasterRec=1 and "
                                     "f.cat_id=s.c and f.frmid=s.i)"),
                  params);
    }
}

}  // namespace

bool IsConflictWithAnotherComputer(const DbError& e)
{
    // Deadlock (also a cluster's refused write set), lock wait, duplicate key,
    // missing parent, still referenced parent, row changed since it was read,
    // and a deadlock met while waiting for the row key's counter, which the
    // server reports as a failure to read it.
    static const int codes[] = {1213, 1205, 1062, 1452, 1451, 1020, 1467};
    for (int code : codes)
        if (e.nativeError() == code) return true;
    return false;
}

void CheckCatalogueTables(Connection& c)
{
    CreateCategoryTable(c);
    shell::AddColumnIfMissing(QStringLiteral("FM_Category"), QStringLiteral("IsMasterRec"),
                              QStringLiteral("Tinyint(1) NOT NULL"), QStringLiteral("0"), QStringLiteral("N"), &c);
    CreateFormsTable(c);
    UpgradeFormsTable(c);
    shell::AddRowKeyIfMissing(QStringLiteral("FM_Forms"), &c);
    AddShippedFormKey(c);
}

void CreateCategoryTable(Connection& c) { c.execute(kCreateCategoryTable); }

void CreateFormsTable(Connection& c) { c.execute(kCreateFormsTable); }

void UpgradeFormsTable(Connection& c)
{
    const bool hadFlag = hasColumn(c, QStringLiteral("FM_Forms"), QStringLiteral("IsMasterRec"));
    shell::AddColumnIfMissing(QStringLiteral("FM_Forms"), QStringLiteral("IsMasterRec"), QStringLiteral("Tinyint(1) NOT NULL"),
                              QStringLiteral("0"), QStringLiteral("N"), &c);
    // When the column could not be added, the failure has been shown; the
    // forms restore reports it again.
    if (!hadFlag && hasColumn(c, QStringLiteral("FM_Forms"), QStringLiteral("IsMasterRec"))) MarkFormerShippedForms(c);
}

void MarkFormerShippedForms(Connection& c)
{
    // Matched as the server compares names (without regard to case and
    // trailing blanks), the way every later lookup of a form finds it. A row
    // that would double a shipped row written meanwhile by another computer's
    // check is not marked but goes: it is that shipped form.
    const auto& forms = ShippedForms();
    for (size_t at = 0; at < forms.size(); at += kRowsPerMatch) {
        const int n = static_cast<int>(std::min<size_t>(kRowsPerMatch, forms.size() - at));
        QStringList conditions;
        QVariantList params;
        for (int i = 0; i < n; ++i) {
            const ShippedForm& f = forms[at + static_cast<size_t>(i)];
            conditions.append(QStringLiteral("(cat_id=? and frmname=?)"));
            params << f.catId << f.frmname;
        }
        const QString where = conditions.join(QStringLiteral(" or "));
        c.execute(QStringLiteral("update ignore FM_Forms set IsMasterRec=1 where ") + where, params);
        c.execute(QStringLiteral("delete from FM_Forms where coalesce(IsMasterRec,0)<>1 and (") + where + u')', params);
    }
}

void AddShippedFormKey(Connection& c)
{
    const QString column = QString::fromLatin1(kShippedKeyColumn);
    if (hasColumn(c, QStringLiteral("FM_Forms"), column)) return;
    for (int round = 1; round <= kConflictRounds; ++round) {
        // The key refuses a table that holds a shipped form twice.
        std::vector<FormKey> doubled;
        auto rs = c.execute(QStringLiteral("select coalesce(cat_id,0), coalesce(frmid,0) from FM_Forms where IsMasterRec=1 "
                                           "group by 1, 2 having count(*)>1"));
        for (; !rs.eof(); rs.moveNext()) doubled.push_back({rs.field(0).toLongLong(), rs.field(1).toLongLong()});
        deleteMarkedRowsOf(c, doubled);
        try {
            c.execute(QStringLiteral("ALTER TABLE FM_Forms ADD COLUMN ") + column +
                      QStringLiteral(" int AS (if(IsMasterRec=1, cat_id, NULL)) PERSISTENT INVISIBLE, "
                                     "ADD UNIQUE KEY yav_shipped_form (") +
                      column + QStringLiteral(", frmid)"));
            return;
        } catch (const DbError& e) {
            // Another computer's check added it meanwhile.
            if (e.nativeError() == 1060 || e.nativeError() == 1061) return;
            // One doubled a row meanwhile: clear it again.
            if (e.nativeError() == 1062 || e.nativeError() == 1213 || e.nativeError() == 1205) {
                pauseBeforeRound(round);
                continue;
            }
            // Without the right to alter the table the restore still doubles
            // nothing on one server; it goes on without the key.
            qWarning("The shipped forms' key could not be added: %s", qPrintable(e.description()));
            return;
        }
    }
}

void RestoreShippedCatalogue(Connection& c)
{
    for (int round = 1;; ++round) {
        try {
            MarkShippedCategories(c);
            RestoreShippedCategories(c);
            RenameNewItrCategory(c);
            RestoreShippedForms(c);
            return;
        } catch (const DbError& e) {
            if (!IsConflictWithAnotherComputer(e)) throw;
            if (round == kConflictRounds) {
                // Every step is judged by the keys again at the next start.
                qWarning("The shipped catalogue was left for the next start: %s", qPrintable(e.description()));
                return;
            }
            pauseBeforeRound(round);
        }
    }
}

void MarkShippedCategories(Connection& c)
{
    if (count(c, QStringLiteral("select count(*) as crec from FM_Category")) > 0)
        c.execute(QStringLiteral(
            "update  FM_Category set IsMasterRec=1 where "
            "cat_id in(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32)"));
}

void RestoreShippedCategories(Connection& c)
{
    struct Row {
        QString name;
        bool marked;
    };
    std::map<long long, Row> onShippedIds;
    std::vector<std::pair<long long, QString>> markedElsewhere;
    auto rs = c.execute(QStringLiteral("select cat_id, catname, coalesce(IsMasterRec,0)=1 from FM_Category "
                                       "where cat_id between 1 and ? or IsMasterRec=1"),
                        {kShippedCategoryCount});
    for (; !rs.eof(); rs.moveNext()) {
        const long long id = rs.field(0).toLongLong();
        const Row row{rs.field(1).text(), rs.field(2).toLongLong() == 1};
        if (shippedCategory(id))
            onShippedIds[id] = row;
        else
            markedElsewhere.emplace_back(id, row.name);
    }

    // A marked row on a shipped id is that shipped category, under whatever
    // name; while one is missing, every shipped category gets its name back.
    bool complete = true;
    for (const ShippedCategory& cat : ShippedCategories()) {
        const auto at = onShippedIds.find(cat.catId);
        if (at == onShippedIds.end() || !at->second.marked) complete = false;
    }

    QVariantList missing;
    int missingCount = 0;
    for (const ShippedCategory& cat : ShippedCategories()) {
        const auto at = onShippedIds.find(cat.catId);
        if (at == onShippedIds.end()) {
            missing << cat.catId << formerOrShippedName(cat);
            ++missingCount;
        } else if (at->second.marked) {
            if (!complete && at->second.name != formerOrShippedName(cat) && at->second.name != cat.catname)
                c.execute(QStringLiteral("update FM_Category set catname=? where cat_id=? and IsMasterRec=1"),
                          {formerOrShippedName(cat), cat.catId});
        } else if (isShippedNameOf(cat, at->second.name)) {
            c.execute(QStringLiteral("update FM_Category set IsMasterRec=1 where cat_id=? and coalesce(IsMasterRec,0)<>1"),
                      {cat.catId});
        } else {
            // A category of the user's on a shipped id (he deleted a shipped
            // category and added his own, which took its id).
            moveUsersCategory(c, cat, at->second.name);
        }
    }
    if (missingCount > 0)
        c.execute(QStringLiteral("insert into FM_Category (cat_id, catname, IsMasterRec) select s.i, s.n, 1 from (") +
                      selectRows(QStringLiteral("select ? as i, ? as n"), QStringLiteral("select ?,?"), missingCount) +
                      QStringLiteral(") s where not exists (select 1 from FM_Category c where c.cat_id=s.i)"),
                  missing);

    for (const auto& [id, name] : markedElsewhere)
        for (const ShippedCategory& cat : ShippedCategories())
            if (isShippedNameOf(cat, name)) {
                removeCopy(c, id, cat);
                break;
            }
}

void RenameNewItrCategory(Connection& c)
{
    c.execute(QStringLiteral("update FM_Category set catname='NEW ITR Form' where catname='NEW I.T.R. FORMS'"));
}

void RestoreShippedForms(Connection& c)
{
    const auto& byKey = shippedFormsByKey();
    struct Seen {
        int rows = 0;
        int exact = 0;  // equal to the shipped form of the key
    };
    std::map<FormKey, Seen> marked;
    auto rs = c.execute(QStringLiteral("select frmname, coalesce(frmid,0), frmpath, coalesce(cat_id,0) from FM_Forms "
                                       "where IsMasterRec=1"));
    for (; !rs.eof(); rs.moveNext()) {
        const FormKey key{rs.field(3).toLongLong(), rs.field(1).toLongLong()};
        Seen& seen = marked[key];
        ++seen.rows;
        const auto shipped = byKey.find(key);
        if (shipped != byKey.end() && !rs.field(0).isNull() && !rs.field(2).isNull() &&
            rs.field(0).text() == shipped->second->frmname && rs.field(2).text() == shipped->second->frmpath)
            ++seen.exact;
    }

    // Complete: every shipped form's key once, and no other marked row. Then
    // nothing is touched, not even a shipped row whose text was changed.
    bool complete = marked.size() == byKey.size();
    for (const auto& [key, seen] : marked)
        if (seen.rows != 1 || !byKey.count(key)) complete = false;
    if (complete) return;

    // Otherwise the shipped rows become exactly the shipped list: a key held
    // by other text, twice, or by no shipped form is cleared, and each shipped
    // form not there exactly once is written.
    std::vector<FormKey> clear;
    for (const auto& [key, seen] : marked)
        if (seen.rows != 1 || seen.exact != 1) clear.push_back(key);
    // In key order, which is the order of the shipped list.
    std::vector<const ShippedForm*> write;
    for (const auto& [key, form] : byKey) {
        const auto at = marked.find(key);
        if (at == marked.end() || at->second.rows != 1 || at->second.exact != 1) write.push_back(form);
    }
    // A check on another computer that writes a row meanwhile makes the
    // insert meet the key and this check read again.
    deleteMarkedRowsOf(c, clear);
    insertShippedForms(c, write);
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

void DeleteCategory(long long catId)
{
    Connection& c = shell::ObjConnection();
    for (int round = 1;; ++round) {
        try {
            c.execute(QStringLiteral("Delete from FM_Forms where cat_id=?"), {catId});
            c.execute(QStringLiteral("Delete from FM_Category where cat_id=?"), {catId});
            return;
        } catch (const DbError& e) {
            if (!IsConflictWithAnotherComputer(e) || round == kConflictRounds) throw;
            pauseBeforeRound(round);
        }
    }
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
