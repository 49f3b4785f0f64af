/*
 * Sends tables through a backup and back: BackupTable writes a definition (.frm) and the rows
 * (.dat) into a folder, and RestoreTable builds the table again from that pair in a second
 * database. The tests fill and back up tables through shell::ObjConnection() and restore through
 * the fixture's own connection, then compare checksums, values and counters between the two
 * databases. Both functions answer with a one-line status record; a failed restore is expected as
 * an error row, while the backup failures tested here throw DbError, except for a view, which
 * gives an error row. Several tests rewrite the files between the two calls to see what the
 * restore accepts.
 */
#include "platform/db/TableBackup.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Keeps source and target as two databases on one server, so a table can be restored under its own
// name while the source is still there to compare with.
class TableBackupTest : public DbTest {
protected:
    QString target;
    Connection other;
    void SetUp() override
    {
        // Goes first because the lines below build on the database name and the environment's
        // folder.
        DbTest::SetUp();
        target = database + "_r";
        Admin(QString("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(target));
        other.open(shell::BuildConnectionString(target));
        QDir().mkpath(folder());
    }
    void TearDown() override
    {
        other.close();
        // IF EXISTS lets this pass even when the set-up stopped before the database was created.
        Admin(QString("DROP DATABASE IF EXISTS `%1`").arg(target));
        DbTest::TearDown();
    }
    QString folder() const { return env->path("backup"); }
    // Joins the fields of the current record without moving on, so a good backup of listemp reads
    // as the database name followed by .listemp|backup|status|OK.
    QString row(const Recordset& rs) const
    {
        QStringList v;
        for (int i = 0; i < rs.fieldCount(); ++i) v << rs.field(i).text();
        return v.join('|');
    }
    // The database is named in the statement, so one connection can sum tables of both. Field 0 of
    // the answer is the table name and field 1 the sum.
    QString checksum(const QString& db, const QString& table)
    {
        auto rs = shell::ObjConnection().execute(QString("CHECKSUM TABLE `%1`.`%2`").arg(db, table));
        return rs.field(1).text();
    }
};

// One column for each kind of value that could be changed on the way through a text file. The
// virtual column twice takes no inserted value, so a restore has to leave it to the server.
const char* kAllTypes =
    "CREATE TABLE listemp (id int auto_increment primary key, name varchar(40), lat varchar(20) character set latin1,"
    " enc varbinary(40), big blob, note text, kind enum('a','b'), flags set('x','y'), bits bit(5), born date,"
    " stamp datetime, amount decimal(12,3), ratio double, small tinyint(1) not null default 0,"
    " twice int as (id * 2) virtual) ENGINE=MyISAM";

}  // namespace

TEST_F(TableBackupTest, EveryKindOfValueComesBackUnchanged)
{
    auto& c = shell::ObjConnection();
    c.execute(kAllTypes);
    // Without this mode the server would replace the key 0 by the next counter value. It holds for
    // this session only; the restore runs in the session of other.
    c.execute("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'");
    // Key 0, NULLs, empty texts, bytes that look like separators, non-ASCII text.
    c.execute("INSERT INTO listemp (id,name,lat,enc,big,note,kind,flags,bits,born,stamp,amount,ratio,small) VALUES "
              "(0,'Ravi Kumar \xc3\xa9\xe2\x82\xac',_latin1 0xE9,0x00090A0D5C4E,REPEAT(0xFF00,5000),'line1\nline2\t\\N',"
              "'b','x,y',b'10101','1961-02-28','2025-12-26 05:40:12',-123456789.125,1.0000000000000002,1),"
              "(7,'',NULL,'',NULL,NULL,NULL,'',b'0',NULL,NULL,0,NULL,0)");
    c.execute("SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'");

    Recordset b = BackupTable(c, "listemp", folder());
    EXPECT_EQ(b.fieldNames(), (QStringList{"Table", "Op", "Msg_type", "Msg_text"}));
    EXPECT_EQ(row(b), database + ".listemp|backup|status|OK");
    EXPECT_TRUE(QFile::exists(folder() + "/listemp.frm"));

    Recordset r = RestoreTable(other, "listemp", folder());
    EXPECT_EQ(row(r), target + ".listemp|restore|status|OK");
    EXPECT_EQ(checksum(target, "listemp"), checksum(database, "listemp"));
    // Adding 0 turns the bit value into a number: b'10101' is 16 + 4 + 1 = 21.
    auto rs = shell::ObjConnection().execute(QString("SELECT id, name, hex(enc), bits+0, twice FROM `%1`.listemp ORDER BY id").arg(target));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.field(0).text(), "0");
    EXPECT_EQ(rs.field(1).text(), QString::fromUtf8("Ravi Kumar \xc3\xa9\xe2\x82\xac"));
    EXPECT_EQ(rs.field(2).text(), "00090A0D5C4E");
    EXPECT_EQ(rs.field(3).text(), "21");
    // The second record is the row with key 7, so its computed column must be 7 * 2 = 14.
    rs.moveNext();
    EXPECT_EQ(rs.field(4).text(), "14");  // computed again
    // The auto-increment counter continues where it stood.
    other.execute("INSERT INTO listemp (name) VALUES ('next')");
    // The highest restored key is 7, so the next one is 8.
    EXPECT_EQ(other.lastInsertId(), 8);
}

TEST_F(TableBackupTest, EmptyTableAndManyRowsRoundTrip)
{
    auto& c = shell::ObjConnection();
    c.execute("CREATE TABLE e (a int)");
    c.execute("CREATE TABLE m (a int, b varchar(200))");
    // The sequence table of MariaDB supplies the numbers. The text lengths run from 0 to 199, so
    // every 200th row holds an empty text among the filled ones.
    c.execute("INSERT INTO m SELECT seq, REPEAT('x', seq % 200) FROM seq_1_to_20000");
    BackupTable(c, "e", folder());
    BackupTable(c, "m", folder());
    EXPECT_EQ(row(RestoreTable(other, "e", folder())), target + ".e|restore|status|OK");
    EXPECT_EQ(row(RestoreTable(other, "m", folder())), target + ".m|restore|status|OK");
    EXPECT_EQ(checksum(target, "m"), checksum(database, "m"));
    // An empty table must still be created, and the count fails if it is not there.
    EXPECT_EQ(Scalar(QString("SELECT COUNT(*) FROM `%1`.e").arg(target)), "0");
}

TEST_F(TableBackupTest, ValuesOfAnySizeComeBackWhole)
{
    auto& c = shell::ObjConnection();
    c.execute("CREATE TABLE big (id int primary key, v longblob, t longtext) ENGINE=MyISAM");
    // 9 MB: twice that as hexadecimal text passes the server's packet limit.
    c.execute("INSERT INTO big VALUES (1, REPEAT(0x00FF5C0A090D4E, 9 * 1024 * 1024 / 7), REPEAT('\xe2\x82\xac', 1000))");
    // 20 MB: more than any statement may carry, as only a load brings it in.
    QByteArray line = "2\t";
    // Each round adds four characters to the file, which the load reads as three bytes because the
    // doubled backslash stands for one. The file's 20 MB thus become a value of 15,728,640 bytes.
    for (int i = 0; i < 20 * 1024 * 1024 / 4; ++i) line += "ab\\\\";  // "ab\" escaped
    // The \N makes the column t NULL in this row.
    line += "\t\\N\n";
    const QString file = env->write("big.txt", line);
    // The binary character set keeps the server from converting the bytes it loads.
    c.execute(QString("LOAD DATA LOCAL INFILE '%1' INTO TABLE big CHARACTER SET binary FIELDS TERMINATED BY '\\t' "
                      "ESCAPED BY '\\\\' LINES TERMINATED BY '\\n' (id, v, t)").arg(file));
    // Gives the large buffer back before the backup and restore need memory of their own.
    line.clear();
    // Makes sure the source rows have their full size, since a shortened value would let the rest
    // pass without testing anything. The first is 1,348,169 repeats of 7 bytes, 9,437,183 in all.
    ASSERT_EQ(Scalar("SELECT GROUP_CONCAT(LENGTH(v) ORDER BY id) FROM big"),
              QString("%1,%2").arg(9 * 1024 * 1024 / 7 * 7).arg(20 * 1024 * 1024 / 4 * 3));
    // IFNULL is needed because CONCAT with a NULL gives NULL and GROUP_CONCAT leaves such a row
    // out, so a lost row could go unnoticed.
    const QString sums = "SELECT GROUP_CONCAT(id, ':', MD5(v), ':', IFNULL(MD5(t), 'null') ORDER BY id) FROM `%1`.big";

    EXPECT_EQ(row(BackupTable(c, "big", folder())), database + ".big|backup|status|OK");
    EXPECT_EQ(row(RestoreTable(other, "big", folder())), target + ".big|restore|status|OK");
    EXPECT_EQ(Scalar(sums.arg(target)), Scalar(sums.arg(database)));
    EXPECT_EQ(checksum(target, "big"), checksum(database, "big"));
}

TEST_F(TableBackupTest, AnInvisibleKeyTravelsWithItsRowsAndOlderRowsGetKeysWhenLoaded)
{
    auto& c = shell::ObjConnection();
    c.execute("CREATE TABLE pad (cCodeNo varchar(10) not null, vNote longtext not null, "
              "yav_row_key bigint unsigned not null auto_increment invisible primary key)");
    // An invisible column can be filled only by naming it. The keys 5 and 9 leave a gap, so a
    // restore that numbered the rows anew would show.
    c.execute("INSERT INTO pad (cCodeNo, vNote, yav_row_key) VALUES ('A1', 'one', 5), ('B2', 'two', 9)");
    EXPECT_EQ(row(BackupTable(c, "pad", folder())), database + ".pad|backup|status|OK");
    EXPECT_TRUE(env->read("backup/pad.frm").contains("INVISIBLE"));
    // The first line names the row format and then the columns, each as an s followed by the name
    // in hexadecimal; cCodeNo becomes s63436f64654e6f. The invisible key must be among them.
    EXPECT_TRUE(env->read("backup/pad.dat").startsWith("fields\ts" + QByteArray("cCodeNo").toHex() + "\ts" +
                                                        QByteArray("vNote").toHex() + "\ts" +
                                                        QByteArray("yav_row_key").toHex() + "\n"));

    const QString rows = "SELECT GROUP_CONCAT(yav_row_key, ':', cCodeNo, ':', vNote ORDER BY yav_row_key) FROM `%1`.pad";
    EXPECT_EQ(row(RestoreTable(other, "pad", folder())), target + ".pad|restore|status|OK");
    EXPECT_EQ(Scalar(rows.arg(target)), "5:A1:one,9:B2:two");
    EXPECT_EQ(checksum(target, "pad"), checksum(database, "pad"));
    // SELECT * and an INSERT without a column list pass over an invisible column, so this and the
    // next statement work only if the restored key is still invisible.
    EXPECT_EQ(other.execute("SELECT * FROM pad").fieldNames(), (QStringList{"cCodeNo", "vNote"}));
    other.execute("INSERT INTO pad VALUES ('C3', 'three')");
    // The counter continues after the highest key, 9.
    EXPECT_EQ(other.execute("SELECT yav_row_key FROM pad WHERE cCodeNo = 'C3'").field(0).text(), "10");

    // Rows of a table backed up before it had the key, in either row format,
    // loaded into the definition with the key: each gets a key of its own,
    // counted on from where the definition's counter stood.
    const QByteArray cols = "\ts" + QByteArray("cCodeNo").toHex() + "\ts" + QByteArray("vNote").toHex() + "\n";
    // The same two rows in both formats: "fields" holds the values as text, "columns" holds them
    // in hexadecimal. Neither header names yav_row_key.
    const QByteArray older[] = {
        "fields" + cols + "A1\tone\nB2\ttwo\n",
        "columns" + cols + QByteArray("A1").toHex() + "\t" + QByteArray("one").toHex() + "\n" +
            QByteArray("B2").toHex() + "\t" + QByteArray("two").toHex() + "\n",
    };
    for (const QByteArray& dat : older) {
        // The table has to go first because a restore does not overwrite. The .frm of the backup
        // above stays in place, and its counter stands at 10 after the keys 5 and 9, so the two
        // rows get 10 and 11.
        other.execute("DROP TABLE pad");
        env->write("backup/pad.dat", dat);
        EXPECT_EQ(row(RestoreTable(other, "pad", folder())), target + ".pad|restore|status|OK") << dat.left(7).data();
        EXPECT_EQ(Scalar(rows.arg(target)), "10:A1:one,11:B2:two") << dat.left(7).data();
    }
}

TEST_F(TableBackupTest, ADefinitionWhoseTextsLookLikeStatementsIsStillPlain)
{
    auto& c = shell::ObjConnection();
    // The texts hold quotes, a semicolon, comment signs and statement words, and one column is
    // itself named select. A check that searched the definition for such words without regard to
    // quoting would refuse this table.
    c.execute("CREATE TABLE t (a varchar(40) DEFAULT 'it''s; select 1 -- #', `select` int COMMENT 'a \\' /* table */')"
              " COMMENT='values; union'");
    c.execute("INSERT INTO t (`select`) VALUES (5)");
    BackupTable(c, "t", folder());
    EXPECT_EQ(row(RestoreTable(other, "t", folder())), target + ".t|restore|status|OK");
    EXPECT_EQ(checksum(target, "t"), checksum(database, "t"));
}

TEST_F(TableBackupTest, AViewIsNoTable)
{
    auto& c = shell::ObjConnection();
    c.execute("CREATE TABLE t (a int)");
    c.execute("CREATE VIEW v AS SELECT a FROM t");
    // A view is answered with an error row and not with an exception, and no definition file is
    // written for it.
    Recordset b = BackupTable(c, "v", folder());
    EXPECT_EQ(b.field("Msg_type").text(), "error");
    EXPECT_FALSE(QFile::exists(folder() + "/v.frm"));
}

TEST_F(TableBackupTest, FailuresOfTheBackupThrowAndLeaveNoFile)
{
    auto& c = shell::ObjConnection();
    EXPECT_THROW(BackupTable(c, "missing", folder()), DbError);
    c.execute("CREATE TABLE `a/b` (x int)");
    EXPECT_THROW(BackupTable(c, "a/b", folder()), DbError);  // no file name outside the folder
    c.execute("CREATE TABLE ok (x int)");
    EXPECT_THROW(BackupTable(c, "ok", env->path("no/such/folder")), DbError);
    // Looked at after the three failures, so a file left by either of the first two, which were
    // given this folder, would be found.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

// The server stops halfway through the rows with an error (the table's data
// file ends early): the backup fails and leaves no file, rather than keeping
// the rows that came, or NULL for the values that did not.
TEST_F(TableBackupTest, ATableUnreadableHalfwayFailsTheBackup)
{
    auto& c = shell::ObjConnection();
    c.execute("CREATE TABLE cut (id int primary key, v longblob) ENGINE=MyISAM");
    constexpr int kRows = 16;
    // Each row holds 1 MB of one letter, from A for row 1 to P for row 16, so the file is large
    // enough to be cut in the middle of the rows.
    c.execute(QString("INSERT INTO cut SELECT seq, REPEAT(CHAR(64 + seq), 1024 * 1024) FROM seq_1_to_%1").arg(kRows));
    // Makes the server write out and close the table's files, so that the size read below is the
    // full one and the shortened file is opened afresh.
    c.execute("FLUSH TABLES cut");
    // The rows of a MyISAM table lie in its .MYD file. The test changes that file directly and so
    // needs a server whose data folder this machine can reach.
    const QString file = QDir(Scalar("SELECT @@datadir")).filePath(database + "/cut.MYD");
    ASSERT_TRUE(QFile::exists(file)) << "the test server's data folder is not reachable: " << file.toStdString();
    ASSERT_TRUE(QFile::resize(file, QFileInfo(file).size() / 2));

    try {
        BackupTable(c, "cut", folder());
        ADD_FAILURE() << "the backup reported success";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains("cut")) << e.description().toStdString();
    }
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also
    // count.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(folder()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

TEST_F(TableBackupTest, BadFilesGiveAnErrorRowAndNoTable)
{
    auto& c = shell::ObjConnection();
    c.execute("CREATE TABLE t (a int, b varchar(5))");
    c.execute("INSERT INTO t VALUES (1,'x'),(2,'y')");
    BackupTable(c, "t", folder());
    // The good pair is kept in memory; most cases below change one half of it and leave the other
    // as it was.
    const QByteArray frm = env->read("backup/t.frm");
    const QByteArray dat = env->read("backup/t.dat");

    // An empty frm or dat means that the file is not written at all. In the row files s61 and s62
    // are the columns a and b, and 31 is the text 1, so the short row has one value for two
    // columns.
    struct Case {
        const char* name;
        QByteArray frm, dat;
        const char* text;
    } cases[] = {
        {"no definition", {}, dat, "Failed opening .frm file"},
        {"another statement", "DROP DATABASE mysql", dat, "Incorrect table definition in .frm file"},
        {"another table", QByteArray(frm).replace("`t`", "`u`"), dat, "Incorrect table definition in .frm file"},
        {"rows of another database", frm.trimmed() + " SELECT user AS a, host AS b FROM mysql.user", dat,
         "Incorrect table definition in .frm file"},
        {"as select", frm.trimmed() + " AS select 1 AS a", dat, "Incorrect table definition in .frm file"},
        {"a second statement", frm.trimmed() + "; DROP DATABASE mysql", dat, "Incorrect table definition in .frm file"},
        {"an executable comment", frm.trimmed() + " /*!99999 SELECT 1 */", dat, "Incorrect table definition in .frm file"},
        {"a merge of other tables", "CREATE TABLE `t` (a int, b varchar(5)) ENGINE=MRG_MyISAM UNION=(mysql.user)", dat,
         "Incorrect table definition in .frm file"},
        {"an unclosed text", "CREATE TABLE `t` (a int, b varchar(5) DEFAULT 'x)", dat,
         "Incorrect table definition in .frm file"},
        {"a prefix alone", "CREATE TABLE `t` SELECT 1 AS a", dat, "Incorrect table definition in .frm file"},
        {"no rows file", frm, {}, "Failed opening data file"},
        {"not hex", frm, "columns\ts61\ts62\n31\t'); DROP TABLE x; --\n", "Incorrect data file"},
        {"short row", frm, "columns\ts61\ts62\n31\n", "Incorrect data file"},
        {"bad header", frm, "rows\n", "Incorrect data file"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Files of the case before must go, or a case without a file would find the old one.
        QFile::remove(folder() + "/t.frm");
        QFile::remove(folder() + "/t.dat");
        if (!k.frm.isEmpty()) env->write("backup/t.frm", k.frm);
        if (!k.dat.isEmpty()) env->write("backup/t.dat", k.dat);
        Recordset r = RestoreTable(other, "t", folder());
        EXPECT_EQ(r.field("Msg_type").text(), "error");
        EXPECT_EQ(r.field("Msg_text").text(), k.text);
        // No table may remain after a refusal; one left here would also make the next case fail as
        // an existing table.
        EXPECT_TRUE(other.execute("SHOW TABLES").eof());
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM mysql.user") != "", true);  // mysql is still there
}

TEST_F(TableBackupTest, AnExistingTableIsNotOverwritten)
{
    auto& c = shell::ObjConnection();
    c.execute("CREATE TABLE t (a int)");
    c.execute("INSERT INTO t VALUES (1)");
    BackupTable(c, "t", folder());
    other.execute("CREATE TABLE t (a int)");
    // Two rows here against one in the backup: a count of 1 would mean the table was replaced, and
    // 3 that the rows were added to it.
    other.execute("INSERT INTO t VALUES (5),(6)");
    Recordset r = RestoreTable(other, "t", folder());
    EXPECT_EQ(r.field("Msg_text").text(), "table exists, will not overwrite on restore");
    EXPECT_EQ(other.execute("SELECT COUNT(*) FROM t").field(0).text(), "2");
}

TEST_F(TableBackupTest, ARefusedRowDropsTheHalfRestoredTableAndKeepsTheSession)
{
    auto& c = shell::ObjConnection();
    c.execute("CREATE TABLE t (a int primary key)");
    c.execute("INSERT INTO t VALUES (1),(2)");
    BackupTable(c, "t", folder());
    // The value 31 is the text 1, so the first row goes in and the second breaks the primary key
    // when the table already exists.
    env->write("backup/t.dat", "columns\ts61\n31\n31\n");  // the key twice
    // A mode unlike the usual one, so that a restore which changed the session's mode and did not
    // put it back after the failure would be noticed at the end.
    other.execute("SET SESSION sql_mode='ANSI_QUOTES'");
    Recordset r = RestoreTable(other, "t", folder());
    EXPECT_EQ(r.field("Msg_type").text(), "error");
    EXPECT_TRUE(r.field("Msg_text").text().contains("Duplicate"));
    EXPECT_TRUE(other.execute("SHOW TABLES").eof());
    EXPECT_EQ(other.execute("SELECT @@SESSION.sql_mode").field(0).text(), "ANSI_QUOTES");
}

TEST(TableBackupQuote, IdentifiersAreQuotedWithDoubledBackquotes)
{
    EXPECT_EQ(QuoteIdentifier("listemp"), "`listemp`");
    // A backquote inside the name would end the identifier early if it were not doubled.
    EXPECT_EQ(QuoteIdentifier("a`b"), "`a``b`");
}
