/*
 * Runs the start-up steps of the forms catalogue against a test database and compares FM_Category
 * and FM_Forms with the lists built into the program. A test usually brings the tables into some
 * state (empty, half filled, from before the flag, doubled), calls RunCatalogueSteps() and then
 * checks that the marked rows equal the shipped lists and that the user's rows are as they were.
 * The flag IsMasterRec splits the rows: 1 marks a shipped row, while 0 and NULL both mean a row of
 * the user's. The fixture's helpers share the connection shell::ObjConnection(), whereas the race
 * tests at the end give each simulated computer a thread and a connection of its own. Where a test
 * must show that no restore ran, it changes a shipped row beforehand and looks for the change
 * afterwards.
 */
#include "forms/Catalogue.h"
#include "forms/CatalogueData.h"
#include "platform/db/Connection.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "support/FakeDialogs.h"
#include "support/KeptWarnings.h"
#include "support/SampleWorld.h"
#include "support/TestEnv.h"

#include <QtGlobal>
#include <chrono>
#include <gtest/gtest.h>
#include <latch>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

using platform::db::DbError;

namespace {

// One forms row as both sides of the comparison hold it. The name is kept as text, as hex and as a
// byte count, because some names differ only in what a printout hides, such as a trailing blank or
// a no-break space. The count is in bytes, not characters: U+00A0 counts as 2 (C2A0).
struct FormRow {
    QString name;
    QString nameHex;
    long long nameBytes;
    long long frmid;
    QString frmpath;
    long long catId;
    bool operator==(const FormRow&) const = default;
};

}  // namespace

class Catalogue : public DbTest {
protected:
    FakeDialogs dialogs;

    long long Count(const QString& sql) { return shell::ObjConnection().execute(sql).field(0).toLongLong(); }
    void Exec(const QString& sql, const QVariantList& params = {}) { shell::ObjConnection().execute(sql, params); }

    // Reads the marked rows ordered by category and number. The table's key lets a pair of the two
    // occur once among marked rows, so the order is fixed and the result can be compared with
    // ExpectedRows() index by index.
    std::vector<FormRow> ShippedRows()
    {
        std::vector<FormRow> rows;
        // hex() and length() are worked out by the server, so they describe the stored bytes
        // before the connection turns the name into text.
        auto rs = shell::ObjConnection().execute(
            "select frmname, hex(frmname), length(frmname), frmid, frmpath, cat_id from FM_Forms "
            "where IsMasterRec=1 order by cat_id, frmid");
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({rs.field(0).text(), rs.field(1).text(), rs.field(2).toLongLong(), rs.field(3).toLongLong(),
                            rs.field(4).text(), rs.field(5).toLongLong()});
        return rows;
    }

    // Builds the same rows from the built-in list, in the list's own order. That list must
    // therefore stay sorted by category and then number, or the comparison by index fails although
    // the table is right.
    static std::vector<FormRow> ExpectedRows()
    {
        std::vector<FormRow> rows;
        for (const forms::ShippedForm& f : forms::ShippedForms()) {
            const QByteArray utf8 = f.frmname.toUtf8();
            // The server's hex() writes capital digits and toHex() small ones, hence toUpper().
            rows.push_back({f.frmname, QString::fromLatin1(utf8.toHex().toUpper()), utf8.size(), f.frmid, f.frmpath,
                            f.catId});
        }
        return rows;
    }

    void ExpectShippedFormsExact()
    {
        const auto got = ShippedRows();
        const auto want = ExpectedRows();
        // A different row count ends this helper here, so the loop never reads past the end of the
        // shorter vector. It ends the helper alone: the calling test goes on with its next line.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].name, want[i].name) << "row " << i;
            EXPECT_EQ(got[i].nameHex, want[i].nameHex) << want[i].name.toStdString();
            EXPECT_EQ(got[i].nameBytes, want[i].nameBytes) << want[i].name.toStdString();
            EXPECT_EQ(got[i].frmid, want[i].frmid) << want[i].name.toStdString();
            EXPECT_EQ(got[i].frmpath, want[i].frmpath) << want[i].name.toStdString();
            EXPECT_EQ(got[i].catId, want[i].catId) << want[i].name.toStdString();
        }
    }

    // Walks the marked categories in step with the built-in list, one moveNext() for each entry.
    // The count is asserted first, as the loop reads a row for each entry without asking for
    // eof().
    void ExpectShippedCategoriesExact()
    {
        auto rs = shell::ObjConnection().execute("select cat_id, catname from FM_Category where IsMasterRec=1 order by cat_id");
        ASSERT_EQ(rs.recordCount(), 33);
        for (const forms::ShippedCategory& cat : forms::ShippedCategories()) {
            EXPECT_EQ(rs.field(0).toLongLong(), cat.catId);
            EXPECT_EQ(rs.field(1).text(), cat.catname);
            rs.moveNext();
        }
    }

    // The user's own rows: two categories and forms in categories 28 to 35.
    void AddUsersRows()
    {
        Exec("insert into FM_Category (cat_id, catname) values (34, 'MY DEEDS'), (35, 'Client''s, \\\\ notes')");
        // The first form sits in the shipped category 28, the other two in the user's own 34 and
        // 35, so a repair that touches whole categories would show. The numbers start at 1363, one
        // above the highest shipped number. The first name ends in a blank that has to survive.
        Exec("insert into FM_Forms (frmid, cat_id, frmname, frmpath) values (?, ?, ?, ?), (?, ?, ?, ?), (?, ?, ?, ?)",
             {1363, 28, "My ITR note ", "My ITR note .qor", 1364, 34, "Deed, with a comma", "deed.qor", 1365, 35,
              "O'Brien \\ letter", "letter.txt"});
    }

    // Puts the user's rows into one text, to be taken before and after a run and compared.
    // Categories come first, then forms, each in the order of its number; the category 34 gives
    // "34|MY DEEDS|null".
    QString UsersRows()
    {
        QStringList out;
        // concat_ws() leaves out NULL arguments, so a NULL flag is spelled out to keep it apart
        // from 0. The condition needs its own coalesce, because NULL<>1 is not true and would drop
        // the very rows that are wanted.
        auto rs = shell::ObjConnection().execute(
            "select concat_ws('|', cat_id, catname, coalesce(IsMasterRec,'null')) from FM_Category "
            "where coalesce(IsMasterRec,0)<>1 order by cat_id");
        for (; !rs.eof(); rs.moveNext()) out << rs.field(0).text();
        // The name goes out as hex so that a lost trailing blank or a changed backslash alters the
        // text.
        rs = shell::ObjConnection().execute(
            "select concat_ws('|', frmid, cat_id, hex(frmname), frmpath, coalesce(IsMasterRec,'null')) from FM_Forms "
            "where coalesce(IsMasterRec,0)<>1 order by frmid");
        for (; !rs.eof(); rs.moveNext()) out << rs.field(0).text();
        return out.join('\n');
    }
};

TEST_F(Catalogue, EmptyDatabaseGetsExactlyTheShippedRows)
{
    RunCatalogueSteps();
    EXPECT_TRUE(dialogs.boxes.empty());
    ExpectShippedCategoriesExact();
    ExpectShippedFormsExact();
    // The totals are taken with and without the flag. Equal numbers show that the steps wrote no
    // unmarked row beside the shipped ones.
    EXPECT_EQ(Count("select count(*) from FM_Category"), 33);
    EXPECT_EQ(Count("select count(*) from FM_Forms"), 995);
    EXPECT_EQ(Count("select count(*) from FM_Category where IsMasterRec=1"), 33);
    EXPECT_EQ(Count("select count(*) from FM_Forms where IsMasterRec=1"), 995);
    // The former name of category 28 must not appear in a new database, not even as an extra row.
    EXPECT_EQ(Count("select count(*) from FM_Category where catname='NEW I.T.R. FORMS'"), 0);

    // Per category, as the shipped table gives them.
    std::map<long long, long long> perCategory;
    // A category without forms gives no group, so the size of 33 checked below also says that each
    // category has at least one form.
    auto rs = shell::ObjConnection().execute("select cat_id, count(*) from FM_Forms group by cat_id");
    for (; !rs.eof(); rs.moveNext()) perCategory[rs.field(0).toLongLong()] = rs.field(1).toLongLong();
    ASSERT_EQ(perCategory.size(), 33u);
    for (const forms::ShippedCategory& cat : forms::ShippedCategories()) EXPECT_EQ(perCategory[cat.catId], cat.formCount) << cat.catId;

    // frmid is a number, not a key; a form the user adds gets the next one.
    EXPECT_EQ(Count("select count(*) from (select frmid from FM_Forms group by frmid having count(*)=2) t"), 23);
    // With 23 numbers used twice and none more often, the 995 rows carry 972 different numbers. A
    // search by frmid alone can therefore hit two rows, which is why the category belongs to a
    // row's identity.
    EXPECT_EQ(Count("select count(*) from (select frmid from FM_Forms group by frmid having count(*)>2) t"), 0);
    EXPECT_EQ(Count("select max(frmid) from FM_Forms"), 1362);
    EXPECT_EQ(Count("select max(frmid)+1 from FM_Forms"), 1363);

    // Looked up as later steps do: by the upper-case name, ignoring case and trailing blanks.
    EXPECT_EQ(Count("select count(*) from FM_Forms where frmname='BOARD RESOLUTION FOR OPENING A BANK ACCOUNT'"), 1);
    // This name has a no-break space after its first letter. It is sent as a parameter, so the
    // character reaches the server as it is, and exactly one row must answer.
    rs = shell::ObjConnection().execute("select cat_id, frmpath from FM_Forms where frmname=?",
                                 {QString::fromUtf8("A\u00a0REPORT BY A COMPANY TO ROC FOR INTIMATING THE "
                                                    "DISQUALIFICATION OF THE DIRECTOR")});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(1).text(), "Form DIR-9");
}

TEST_F(Catalogue, TablesHaveTheirDeclaredColumnsAndTheFormsTableTwoInvisibleOnes)
{
    RunCatalogueSteps();
    // The information schema lists invisible columns too, which "select *" leaves out, so this is
    // where the two extra ones can be seen. Table names are put in lower case because servers
    // differ in how they report them.
    auto rs = shell::ObjConnection().execute(
        "select table_name, column_name, column_type, is_nullable, extra from information_schema.columns "
        "where table_schema=database() order by table_name, ordinal_position");
    QStringList cols;
    for (; !rs.eof(); rs.moveNext())
        cols << (rs.field(0).text().toLower() + '.' + rs.field(1).text() + ' ' + rs.field(2).text() + ' ' +
                 rs.field(3).text() + ' ' + rs.field(4).text()).trimmed();
    EXPECT_EQ(cols, QStringList({"fm_category.cat_id int(3) NO", "fm_category.catname char(50) YES",
                                 "fm_category.IsMasterRec tinyint(1) YES", "fm_forms.frmname text YES",
                                 "fm_forms.frmid int(5) YES", "fm_forms.frmpath varchar(255) YES",
                                 "fm_forms.cat_id int(3) YES", "fm_forms.IsMasterRec tinyint(1) YES",
                                 "fm_forms.yav_row_key bigint(20) unsigned NO auto_increment, INVISIBLE",
                                 "fm_forms.yav_shipped_cat int(11) YES STORED GENERATED, INVISIBLE"}));
    // What the suite's programs see and send.
    EXPECT_EQ(shell::ObjConnection().execute("select * from FM_Forms limit 1").fieldNames(),
              QStringList({"frmname", "frmid", "frmpath", "cat_id", "IsMasterRec"}));
    // Five values without a column list fit because the two extra columns are invisible. Were one
    // of them visible, the server would refuse the statement for its number of values, and
    // programs that write rows in this way would stop working.
    Exec("insert into FM_Forms values('MY OWN FORM','1400','MyOwn.qor','30','0')");
    // The same category and number as in the line before, 30 and 1400, goes in again. Unmarked
    // rows may repeat, whether the flag is 0 or NULL.
    Exec("insert into FM_Forms values('MY OWN FORM','1400','MyOwn.qor','30',NULL)");
    // The key refuses a second shipped row of one category and frmid, and nothing else.
    try {
        // Category 29 already has its shipped form 820, so a second marked row of that pair must
        // fail with 1062, the server's error for a duplicate key. The name and path differ from
        // the shipped ones and do not help.
        Exec("insert into FM_Forms values('AUDIT AGAIN',820,'x',29,1)");
        // Reached when the insert goes through. Without this line the test would pass with no key
        // on the table at all.
        ADD_FAILURE() << "a second shipped row of 29/820 was taken";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeError(), 1062);
    }
    // The same row with the flag 0 is the user's and is accepted beside the shipped one.
    Exec("insert into FM_Forms values('AUDIT AGAIN',820,'x',29,0)");
}

TEST_F(Catalogue, CompleteCatalogueIsLeftAloneWithTheUsersRows)
{
    RunCatalogueSteps();
    AddUsersRows();
    // Changed shipped rows show whether anything was deleted and inserted again.
    Exec("update FM_Category set catname='AFFIDAVITS' where cat_id=1");
    // A changed name or path in a complete catalogue is no reason for a restore. Both changes must
    // still be there after the second run; a delete and new insert would have put the shipped
    // texts back.
    Exec("update FM_Forms set frmpath='changed' where frmid=1");
    const QString users = UsersRows();

    RunCatalogueSteps();
    EXPECT_EQ(UsersRows(), users);
    EXPECT_EQ(Count("select count(*) from FM_Category where catname='AFFIDAVITS'"), 1);
    EXPECT_EQ(Count("select count(*) from FM_Forms where frmpath='changed'"), 1);
    // 995 shipped forms and the user's 3 make 998; 33 shipped categories and his 2 make 35.
    EXPECT_EQ(Count("select count(*) from FM_Forms"), 998);
    EXPECT_EQ(Count("select count(*) from FM_Category"), 35);
    // The user's names with quote, comma and backslash read back as stored.
    EXPECT_EQ(shell::ObjConnection().execute("select catname from FM_Category where cat_id=35").field(0).text(),
              "Client's, \\ notes");
    EXPECT_EQ(shell::ObjConnection().execute("select frmname from FM_Forms where frmid=1365").field(0).text(),
              "O'Brien \\ letter");
}

TEST_F(Catalogue, DeletedShippedFormComesBackAndTheUsersFormsStay)
{
    RunCatalogueSteps();
    AddUsersRows();
    // This form of the user's lies in category 30, the one that loses a shipped form below. A
    // repair that emptied the category before filling it would lose this row.
    Exec("insert into FM_Forms (frmid, cat_id, frmname, frmpath) values (1366, 30, 'My FCRA letter', 'fcra.qor')");
    const QString users = UsersRows();
    Exec("delete from FM_Forms where frmname='Correction Form' and cat_id=30");
    ASSERT_EQ(Count("select count(*) from FM_Forms where IsMasterRec=1"), 994);

    RunCatalogueSteps();
    // One missing row is enough to set off the repair, and the result is compared in full, so a
    // second copy of the 994 remaining rows would be found as well.
    ExpectShippedFormsExact();
    EXPECT_EQ(UsersRows(), users);
}

TEST_F(Catalogue, DeletedShippedCategoryComesBackWithItsShippedFormsOnly)
{
    RunCatalogueSteps();
    // The user deletes this form together with its category. The steps can bring back what the
    // built-in list holds, so the total afterwards is 995 and not 996.
    Exec("insert into FM_Forms (frmid, cat_id, frmname, frmpath) values (1363, 32, 'My LLP deed', 'llp.qor')");
    // Deleting a category deletes its forms first, shipped and the user's.
    Exec("delete from FM_Forms where cat_id=32");
    Exec("delete from FM_Category where cat_id=32");

    RunCatalogueSteps();
    ExpectShippedCategoriesExact();
    ExpectShippedFormsExact();
    EXPECT_EQ(Count("select count(*) from FM_Forms"), 995);
    EXPECT_EQ(Count("select count(*) from FM_Forms where frmname='My LLP deed'"), 0);
}

TEST_F(Catalogue, HalfSeededTablesAreRepaired)
{
    // A start that stopped in the middle: a part of the categories, and of the
    // forms of those categories, beside a form of the user's.
    forms::CreateCategoryTable();
    forms::CreateFormsTable();
    // Ids start at 1 and the list at 0, so category 20 is element 19. Categories 21 to 33 stay
    // missing.
    for (int id = 1; id <= 20; ++id)
        Exec("insert into FM_Category values(?, ?, 1)", {id, forms::ShippedCategories()[id - 1].catname});
    Exec("insert into FM_Category values(34, 'MINE', NULL)");
    // The variable has the name of the namespace. That does not disturb forms:: further down,
    // since a name before :: is looked up among namespaces and types and not among variables.
    const auto& forms = forms::ShippedForms();
    // The list is sorted by category, so its first 400 entries belong to the lowest ids. The rows
    // are marked, and the repair has to complete them to 995 without doubling them.
    for (size_t i = 0; i < 400; ++i)
        Exec("insert into FM_Forms values(?,?,?,?,1)", {forms[i].frmname, forms[i].frmid, forms[i].frmpath, forms[i].catId});
    // Category 34 was inserted above, before this form that refers to it. The user's one form and
    // one category give the totals 996 and 34.
    Exec("insert into FM_Forms values('A user''s form',1400,'x.qor',34,NULL)");

    RunCatalogueSteps();
    ExpectShippedCategoriesExact();
    ExpectShippedFormsExact();
    EXPECT_EQ(Count("select count(*) from FM_Forms"), 996);
    EXPECT_EQ(Count("select count(*) from FM_Category"), 34);
}

TEST_F(Catalogue, CategoryTableFromBeforeTheFlag)
{
    // The older shape of the table, without IsMasterRec. The steps have to add the column, mark
    // the shipped rows, rename category 28 from its former name and add the missing category 33.
    Exec("create table FM_Category (cat_id int(3) Primary Key, catname char(50))");
    for (int id = 1; id <= 32; ++id)
        Exec("insert into FM_Category values(?, ?)", {id, id == 28 ? forms::kFormerNewItrName : forms::ShippedCategories()[id - 1].catname});
    Exec("insert into FM_Category values(40, 'OLD USER CATEGORY')");

    RunCatalogueSteps();
    EXPECT_TRUE(dialogs.boxes.empty());
    ExpectShippedCategoriesExact();
    auto rs = shell::ObjConnection().execute("select IsMasterRec, catname from FM_Category where cat_id=40");
    ASSERT_EQ(rs.recordCount(), 1);
    // The flag is checked for null and for zero separately. A user's row that was there when the
    // column was added gets 0, whereas one inserted later without a flag has NULL.
    EXPECT_FALSE(rs.field(0).isNull());
    EXPECT_EQ(rs.field(0).toLongLong(), 0);
    EXPECT_EQ(rs.field(1).text(), "OLD USER CATEGORY");
    EXPECT_EQ(Count("select count(*) from FM_Category"), 34);
}

TEST_F(Catalogue, MarkingCoversIdsOneToThirtyTwoWhateverTheRows)
{
    forms::CreateCategoryTable();
    forms::MarkShippedCategories();  // no rows: nothing to do
    EXPECT_EQ(Count("select count(*) from FM_Category"), 0);

    // Marking goes by id alone: 1 is marked in spite of its name, and 32 although its flag was
    // NULL. Id 33 stays unmarked even with a shipped name, since in a table without flags that id
    // may be the user's own category.
    Exec("insert into FM_Category values (1, 'ANY NAME', 0), (32, 'LLP', NULL), (33, 'COMMODITIES', NULL), (34, 'MINE', 0)");
    forms::MarkShippedCategories();
    auto rs = shell::ObjConnection().execute(
        "select cat_id, coalesce(IsMasterRec, 'null') from FM_Category order by cat_id");
    QStringList flags;
    for (; !rs.eof(); rs.moveNext()) flags << rs.field(0).text() + '=' + rs.field(1).text();
    EXPECT_EQ(flags, QStringList({"1=1", "32=1", "33=null", "34=0"}));
}

TEST_F(Catalogue, FormerNameOfCategory28IsRenamedWithoutRestore)
{
    RunCatalogueSteps();
    // The former name alone does not make the catalogue incomplete. The rename is a step of its
    // own that touches category 28 and leaves the changed name of category 2 as it is.
    Exec("update FM_Category set catname='NEW I.T.R. FORMS' where cat_id=28");
    Exec("update FM_Category set catname='CHANGED' where cat_id=2");  // shows that no restore ran

    RunCatalogueSteps();
    EXPECT_EQ(shell::ObjConnection().execute("select catname from FM_Category where cat_id=28").field(0).text(), "NEW ITR Form");
    EXPECT_EQ(shell::ObjConnection().execute("select catname from FM_Category where cat_id=2").field(0).text(), "CHANGED");
}

TEST_F(Catalogue, UsersCategoryOnShippedIdMovesWithItsForms)
{
    RunCatalogueSteps();
    // The user deleted the shipped category 33 and added his own, which took id 33.
    Exec("delete from FM_Forms where cat_id=33");
    Exec("delete from FM_Category where cat_id=33");
    // Without a flag this row counts as the user's, so the shipped category 33 is missing although
    // its id is taken. The repair cannot simply overwrite the id.
    Exec("insert into FM_Category (cat_id, catname) values (33, 'MY CATEGORY')");
    Exec("insert into FM_Forms (frmid, cat_id, frmname, frmpath) values (1363, 33, 'My form', 'mine.qor')");
    // With 34 taken too, the user's category has to go to the next free id, 35. Moving it to 34
    // would run into this row.
    Exec("insert into FM_Category (cat_id, catname) values (34, 'OTHER')");

    RunCatalogueSteps();
    ExpectShippedCategoriesExact();
    ExpectShippedFormsExact();
    // The join goes through the category id, so it gives a row only if the form moved along with
    // its category. The NULL flag must come along unchanged.
    auto rs = shell::ObjConnection().execute(
        "select c.cat_id, coalesce(c.IsMasterRec,'null'), f.frmname from FM_Category c join FM_Forms f on f.cat_id=c.cat_id "
        "where c.catname='MY CATEGORY'");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(0).toLongLong(), 35);
    EXPECT_EQ(rs.field(1).text(), "null");
    EXPECT_EQ(rs.field(2).text(), "My form");
    EXPECT_EQ(Count("select count(*) from FM_Category"), 35);
    EXPECT_EQ(Count("select count(*) from FM_Forms"), 996);

    // The next start finds everything in place.
    Exec("update FM_Forms set frmpath='changed' where frmid=944");
    // The moved category must not look like a fault again at the next start. The changed path of
    // one shipped form would be gone if the rows were written anew.
    RunCatalogueSteps();
    EXPECT_EQ(Count("select count(*) from FM_Forms where frmpath='changed'"), 1);
}

TEST_F(Catalogue, FormsTableFromBeforeTheFlagKeepsNoDuplicates)
{
    forms::CreateCategoryTable();
    shell::AddColumnIfMissing("FM_Category", "IsMasterRec", "Tinyint(1) NOT NULL", "0", "N");
    // The older shape of the forms table, without the flag and the two invisible columns. Its
    // shipped rows cannot be told from the user's except by comparing them with the built-in list.
    Exec("create table FM_Forms (frmname text, frmid int(5), frmpath varchar(255), cat_id int(3))");
    // An earlier release's shipped rows (one in other letter case, without its trailing blank),
    // and the user's own form with the name of a shipped form in another category.
    const auto& forms = forms::ShippedForms();
    for (size_t i = 0; i < 300; ++i)
        Exec("insert into FM_Forms values(?,?,?,?)", {forms[i].frmname, forms[i].frmid, forms[i].frmpath, forms[i].catId});
    // This row counts as shipped although its letter case differs. If it were kept as a row of the
    // user's, the total would be 997 instead of 996.
    Exec("insert into FM_Forms values('board resolution for opening a bank account',852,'FRM2',3)");
    // Matching by name alone would take this row for a shipped one. It has to stay, and it is the
    // one unmarked row left, with the flag 0 that the new column gives to rows already there.
    Exec("insert into FM_Forms values('SIMPLE AFFIDAVIT',1400,'mine.qor',30)");

    RunCatalogueSteps();
    EXPECT_TRUE(dialogs.boxes.empty());
    ExpectShippedFormsExact();
    EXPECT_EQ(Count("select count(*) from FM_Forms"), 996);
    auto rs = shell::ObjConnection().execute("select frmpath, IsMasterRec from FM_Forms where coalesce(IsMasterRec,0)<>1");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(0).text(), "mine.qor");
    EXPECT_EQ(rs.field(1).toLongLong(), 0);
}

TEST_F(Catalogue, FlagColumnAddedLaterFillsZeroWithoutMarkingWhenPresent)
{
    // A table that already has the flag: the user's rows are never matched by name.
    RunCatalogueSteps();
    // Same name as a shipped form, in category 30, and added after the flag came in.
    // UpgradeFormsTable() must leave the NULL as it is: neither 1 through a match by name nor 0
    // through a fill of the column.
    Exec("insert into FM_Forms values('SIMPLE AFFIDAVIT',1363,'mine.qor',30,NULL)");
    forms::UpgradeFormsTable();
    EXPECT_EQ(Count("select count(*) from FM_Forms where IsMasterRec is null"), 1);
}

TEST_F(Catalogue, AnIncompleteCatalogueGetsEveryShippedRowBackExactlyOnce)
{
    RunCatalogueSteps();
    AddUsersRows();
    const QString users = UsersRows();
    // One shipped form missing, one changed, one marked row that is no shipped
    // form, one with no frmid; a shipped category renamed.
    Exec("delete from FM_Forms where cat_id=30 and frmid=827");
    // A shipped row that kept its number but lost its name. Since rows are missing here, the
    // restore also puts back changed names and paths, unlike in a catalogue that is complete.
    Exec("update FM_Forms set frmname='damaged' where frmid=1 and IsMasterRec=1");
    Exec("update FM_Forms set frmpath='changed' where frmid=2 and IsMasterRec=1");
    // Two marked rows that are in no shipped list. The second has no number, and NULL equals
    // nothing in a comparison by frmid, so such a row needs a condition that covers it. Both must
    // go, as the total of 998 (995 and the user's 3) shows.
    Exec("insert into FM_Forms values('AN OLD RELEASE''S FORM',5000,'old',30,1), ('NO NUMBER',NULL,'none',30,1)");
    Exec("update FM_Category set catname='AFFIDAVITS' where cat_id=1");
    Exec("delete from FM_Forms where cat_id=33");
    Exec("delete from FM_Category where cat_id=33");

    RunCatalogueSteps();
    ExpectShippedCategoriesExact();
    ExpectShippedFormsExact();
    EXPECT_EQ(UsersRows(), users);
    EXPECT_EQ(Count("select count(*) from FM_Forms"), 998);
}

TEST_F(Catalogue, ADoubledCatalogueIsRepairedAndTheUsersRowsKeepTheirCategories)
{
    RunCatalogueSteps();
    AddUsersRows();
    const QString users = UsersRows();
    // The 33 shipped categories, the user's 2 and 33 copies make 68. With 35 ids taken, the copy
    // of category n has the id n+35: 28 has its copy at 63 and 29 at 64.
    DoubleTheShippedCatalogue();
    ASSERT_EQ(Count("select count(*) from FM_Category"), 68);
    ASSERT_EQ(Count("select count(*) from FM_Forms where IsMasterRec=1"), 1990);
    // The earlier release moved the user's forms of a shipped category to its
    // copy, and the window then added forms to the copies (picked by name).
    Exec("update FM_Forms set cat_id=63 where frmid=1363");
    // Added to the copy at 64, this form has to end up in 29, and 1363 has to come back from 63 to
    // 28. Deleting the copies without moving such forms first would lose them or leave them
    // without a category.
    Exec("insert into FM_Forms (frmid, cat_id, frmname, frmpath) values (1366, 64, 'Audit note', 'note.qor')");

    RunCatalogueSteps();
    // The text after << is evaluated when the check fails, so boxes[0] is read just when there is
    // a box.
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    ExpectShippedCategoriesExact();
    ExpectShippedFormsExact();
    EXPECT_EQ(Count("select count(*) from FM_Category"), 35);
    EXPECT_EQ(Count("select cat_id from FM_Forms where frmid=1363"), 28);
    EXPECT_EQ(Count("select cat_id from FM_Forms where frmid=1366"), 29);
    // This form was added after the users' rows were noted, so it goes before the comparison.
    Exec("delete from FM_Forms where frmid=1366");
    EXPECT_EQ(UsersRows(), users);
    // Now with its key: the next start finds everything in place and alters nothing.
    EXPECT_EQ(Count("select count(*) from information_schema.columns where table_schema=database() and "
                    "column_name='yav_shipped_cat'"),
              1);
    Exec("update FM_Forms set frmpath='changed' where frmid=944");
    RunCatalogueSteps();
    EXPECT_EQ(Count("select count(*) from FM_Forms where frmpath='changed'"), 1);
}

TEST_F(Catalogue, RestoreKeepsTheServersForeignKeyCheckAndPassesOnOtherFailures)
{
    RunCatalogueSteps();
    Exec("delete from FM_Forms where cat_id=31");
    Exec("delete from FM_Category where cat_id=31");
    RunCatalogueSteps();
    ExpectShippedCategoriesExact();
    ExpectShippedFormsExact();
    // Read on the same connection that ran the restore. If a restore turned the check off for its
    // own work and left it off, later statements of the program could store forms without a
    // category.
    EXPECT_EQ(Count("select @@foreign_key_checks"), 1);
    // The server still refuses a form of a missing category.
    EXPECT_THROW(Exec("insert into FM_Forms values('x',1,'x',99,NULL)"), DbError);

    // A failure that is no conflict with another computer goes to the caller at once.
    Exec("delete from FM_Forms where cat_id=31");
    Exec("delete from FM_Category where cat_id=31");
    // The category has just been deleted, so the restore has to insert it and meets this trigger.
    // The state 45000 is the general one for errors raised by SQL code and no deadlock, so the
    // call has to throw and not try again.
    Exec("create trigger refuse before insert on FM_Category for each row signal sqlstate '45000'");
    EXPECT_THROW(forms::RestoreShippedCatalogue(), DbError);
}

TEST_F(Catalogue, FailingStatementThrows)
{
    // No tables: every step's statement fails and the error goes to the caller.
    using Step = void (*)();
    // The steps are wrapped in lambdas without captures, which turn into plain function pointers.
    // That also serves functions with an optional connection argument, whose own address would
    // have another type.
    const std::pair<const char*, Step> steps[] = {
        {"mark", [] { forms::MarkShippedCategories(); }},     {"categories", [] { forms::RestoreShippedCategories(); }},
        {"rename", [] { forms::RenameNewItrCategory(); }},    {"forms", [] { forms::RestoreShippedForms(); }},
        {"all", [] { forms::RestoreShippedCatalogue(); }},    {"former", [] { forms::MarkFormerShippedForms(); }},
        {"key", [] { forms::AddShippedFormKey(); }},
    };
    for (const auto& [name, step] : steps) EXPECT_THROW(step(), DbError) << name;

    // A table without the flag (its upgrade failed): the restores fail too.
    Exec("create table FM_Category (cat_id int(3) Primary Key, catname char(50))");
    // Both tables exist here but lack IsMasterRec, so each restore fails on the unknown column. It
    // must not fall back to inserting rows that it cannot mark.
    Exec("create table FM_Forms (frmname text, frmid int(5), frmpath varchar(255), cat_id int(3))");
    EXPECT_THROW(forms::RestoreShippedCategories(), DbError);
    EXPECT_THROW(forms::RestoreShippedForms(), DbError);
}

// ---------------------------------------------------------------- two computers at once

class CatalogueRace : public Catalogue {
protected:
    // Warnings the check writes when it leaves the catalogue (or its key) for
    // the next start; Qt's own are not the check's.
    std::optional<KeptWarnings> kept;
    QStringList warnings() const { return kept->texts(); }
    // The recorder starts after the base class has set up and ends before the base class cleans
    // up, so messages from that work are not held against the check. The optional makes these two
    // moments possible.
    void SetUp() override
    {
        Catalogue::SetUp();
        kept.emplace(QStringLiteral("The shipped"));
    }
    void TearDown() override
    {
        kept.reset();
        Catalogue::TearDown();
    }

    // Two computers, each with its own connection, run the start-up's catalogue
    // steps: released together, the second `apartMs` after the first.
    QStringList RaceTwoStarts(int apartMs)
    {
        // Three parties meet at the latch: the two threads and the caller. Neither thread goes on
        // until both have dealt with their connection, so the time for connecting does not pull
        // the starts apart.
        std::latch go(3);
        QStringList failures;
        std::mutex failuresLock;
        auto start = [&](int delayMs) {
            platform::db::Connection c;
            try {
                c.open(TestServer::ConnectionString(database));
            } catch (const DbError& e) {
                std::lock_guard<std::mutex> hold(failuresLock);
                failures << e.description();
                // A thread that cannot connect still counts itself off. Otherwise the other thread
                // and the caller would wait at the latch forever.
                go.count_down();
                return;
            }
            go.arrive_and_wait();
            if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            try {
                forms::CheckCatalogueTables(c);
                forms::RestoreShippedCatalogue(c);
            } catch (const std::exception& e) {
                // Both threads may add to the list, hence the lock. The exception has to be caught
                // here, because one that leaves a thread's function ends the whole program.
                std::lock_guard<std::mutex> hold(failuresLock);
                failures << QString::fromUtf8(e.what());
            }
        };
        std::thread first(start, 0), second(start, apartMs);
        go.arrive_and_wait();
        // Both threads use the latch, the list and the mutex of this call by reference, so they
        // must have ended before it returns.
        first.join();
        second.join();
        return failures;
    }

    // A lost race would leave a second marked set of categories under ids above 33, as in the
    // doubled catalogue. The first check would already fail on the count; the last one names the
    // cause.
    void ExpectShippedRowsOnceAndNoMarkedCopy()
    {
        ExpectShippedCategoriesExact();
        ExpectShippedFormsExact();
        EXPECT_EQ(Count("select count(*) from FM_Category where IsMasterRec=1 and cat_id>33"), 0);
    }
};

TEST_F(CatalogueRace, TwoStartsOnANewDatabaseWriteTheShippedRowsOnce)
{
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        // Forms go first, as they refer to the categories. Each round starts without tables, so
        // the two computers also compete in creating them.
        Exec("drop table if exists FM_Forms");
        Exec("drop table if exists FM_Category");
        // The distance runs through 0, 1, 2 and 3 ms, six rounds each, to let the second start
        // fall into different steps of the first.
        const QStringList failures = RaceTwoStarts(round % 4);
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        ExpectShippedRowsOnceAndNoMarkedCopy();
        EXPECT_EQ(Count("select count(*) from FM_Category"), 33);
        EXPECT_EQ(Count("select count(*) from FM_Forms"), 995);
        // Stops after the first bad round, since the next one would drop the tables that show what
        // went wrong.
        if (HasFailure()) break;
    }
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(CatalogueRace, TwoStartsAfterAShippedCategoryWasDeletedBringItBackOnceAndKeepTheUsersRows)
{
    RunCatalogueSteps();
    AddUsersRows();
    Exec("insert into FM_Forms (frmid, cat_id, frmname, frmpath) values (1366, 30, 'My FCRA letter', 'fcra.qor')");
    const QString users = UsersRows();
    // None of 29, 32 and 33 holds a form of the user's. Category 30 does (1366), so its round
    // deletes no category and just takes out the shipped form 827.
    const long long deleted[] = {29, 32, 33, 30};
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        // As the window deletes a category (and a form the next start also brings back).
        const long long id = deleted[round % 4];
        if (id != 30) {
            Exec("delete from FM_Forms where cat_id=?", {id});
            Exec("delete from FM_Category where cat_id=?", {id});
        }
        Exec("delete from FM_Forms where cat_id=30 and IsMasterRec=1 and frmid=827");
        // Delays of 0, 2 and 4 ms against four choices of category: the 24 rounds go through the
        // 12 combinations twice.
        const QStringList failures = RaceTwoStarts(round % 3 * 2);
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        ExpectShippedRowsOnceAndNoMarkedCopy();
        EXPECT_EQ(UsersRows(), users);
        if (HasFailure()) break;
    }
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(CatalogueRace, TheWindowsDeleteOfACategoryAndAStartOnAnotherComputerMeetWithoutAFailure)
{
    RunCatalogueSteps();
    QStringList failures;
    std::mutex failuresLock;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Two parties here, the other computer's thread and this one, which plays the window and
        // deletes over the shared connection.
        std::latch go(2);
        std::thread start([&] {
            platform::db::Connection c;
            try {
                c.open(TestServer::ConnectionString(database));
                go.arrive_and_wait();
                forms::CheckCatalogueTables(c);
                forms::RestoreShippedCatalogue(c);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> hold(failuresLock);
                failures << QString::fromUtf8(e.what());
            }
        });
        go.arrive_and_wait();
        // The delete begins 0, 2 or 4 ms after the release, so it can come before, during or after
        // the other computer's check.
        if (round % 3) std::this_thread::sleep_for(std::chrono::milliseconds(round % 3 * 2));
        try {
            // The window's delete of AUDIT (its forms, then the category).
            forms::DeleteCategory(29);
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> hold(failuresLock);
            failures << QString::fromUtf8(e.what());
        }
        // The thread must have ended before the tables are read, or its work could still change
        // them between the two checks.
        start.join();
        // Whichever came last, no form is left without its category, and the next start restores it all.
        EXPECT_EQ(Count("select count(*) from FM_Forms f where not exists (select 1 from FM_Category c where "
                        "c.cat_id=f.cat_id)"),
                  0);
        // If the delete came last, category 29 is missing at this point, which is a valid result.
        // A further start brings it back, and the next round has something to delete again.
        RunCatalogueSteps();
        ExpectShippedRowsOnceAndNoMarkedCopy();
        if (HasFailure()) break;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(CatalogueRace, AConflictThatDoesNotGoAwayIsReadAgainABoundedNumberOfTimesAndLeftForTheNextStart)
{
    RunCatalogueSteps();
    Exec("delete from FM_Forms where cat_id=29");
    Exec("delete from FM_Category where cat_id=29");
    // Every insert of a category meets a deadlock, as if another computer always won.
    Exec("create trigger always_second before insert on FM_Category for each row "
         "signal sqlstate '40001' set mysql_errno=1213, message_text='Deadlock found when trying to get lock'");
    // The server counts the INSERT ... SELECT statements of this connection, failed ones included.
    // The answer has the counter's name in the first column and its value in the second.
    auto inserts = [this] {
        return shell::ObjConnection().execute("show session status like 'Com_insert_select'").field(1).toLongLong();
    };
    const long long before = inserts();
    // A deadlock is taken as a conflict with another computer. Unlike the error 45000 in the test
    // above, it leads to further tries, and when these run out the call returns normally.
    EXPECT_NO_THROW(forms::RestoreShippedCatalogue());
    // The counter rises by 12 over the whole call and then stops, although the trigger would go on
    // refusing. A change in the number of tries or in the inserts of one try changes this figure.
    EXPECT_EQ(inserts() - before, 12);
    // One warning for the whole call, not one for each try. The assertion also guards the access
    // to the first text below.
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings()[0].startsWith("The shipped catalogue was left for the next start")) << warnings()[0].toStdString();

    // The next start, with the conflict gone, restores it.
    Exec("drop trigger always_second");
    RunCatalogueSteps();
    ExpectShippedRowsOnceAndNoMarkedCopy();
}
