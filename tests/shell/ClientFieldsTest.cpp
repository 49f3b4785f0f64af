/*
 * Checks the SQL text that reads and writes encoded client columns, first as plain strings and
 * then against a database server. A seed saved in the settings is read back by
 * shell::FieldKeySeed, turned into a key by shell::BuildFieldKey, and carried by the Decode and
 * Encode expressions as a hexadecimal literal. The text tests fix the seed to "ab", so the
 * expected strings can be built here without asking the code under test. The server tests write a
 * row through one set of expressions and read it through the other, so both sides must agree on
 * the key bytes and on the extra byte at the end.
 */
#include "shell/ClientFields.h"

#include "platform/client/QorClientData.h"
#include "platform/os/Settings.h"
#include "platform/text/Ansi.h"
#include "shell/Globals.h"
#include "support/TestEnv.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Saves the seed under the setting that shell::FieldKeySeed reads. Expressions built after this
// call use the new key, while rows already stored keep the encoding of the former one.
void UseSeed(const QString& seed)
{
    platform::SaveSetting(QStringLiteral("YavForm"), QStringLiteral("Installation"), QStringLiteral("FieldKeySeed"),
                          seed);
}

// The key as the expressions carry it: its bytes as a hexadecimal literal.
QString Literal(const QString& key) { return QStringLiteral("X'") + QString::fromLatin1(platform::ToAnsi(key).toHex()) + u'\''; }

// Builds the expected decoding expression for one column reference. With the key of seed "ab",
// Expr("cName", key) gives Decode(left(cName,length(cName)-1),X'c5c3').
QString Expr(const QString& ref, const QString& key)
{
    // Cutting off the last byte undoes the 'a' that the encoding expressions append after the
    // encoded value. If the encoders change that ending, this text has to change with them.
    return QStringLiteral("Decode(left(%1,length(%1)-1),%2)").arg(ref, Literal(key));
}

// The search is case-sensitive, so "Decode(" counts neither "decode(" nor "Encode(". The cast lets
// the result be compared with plain int literals.
int Count(const QString& text, const QString& what) { return static_cast<int>(text.count(what)); }

// Fixture for the tests that compare expression text and need no server. The member env exists
// before SetUp runs, so the seed is saved inside the test environment.
class ClientFieldsText : public ::testing::Test {
protected:
    void SetUp() override { UseSeed(QStringLiteral("ab")); }  // key "ÅÃ", worked out by hand
    TestEnv env;
    // Must stay the key that belongs to the seed saved in SetUp; changing one without the other
    // breaks the expected expressions of this fixture's tests.
    const QString key = QStringLiteral("\u00C5\u00C3");
};

}  // namespace

TEST(ClientFieldKey, DerivedFromTheSeedByHand)
{
    TestEnv env;
    // Besides 0, the codes 39 and 92 are also spelled out as "#(n)": they are the apostrophe and
    // the backslash, which have a meaning inside a quoted SQL string. The last rows use characters
    // above ASCII to show that the ANSI byte counts, not the Unicode number: the euro sign is byte
    // 128 in code page 1252, and twice 128 is 256, which wraps to 0.
    const struct {
        const char* seed;  // UTF-8
        const char* key;
    } cases[] = {
        {"ab", "\u00C5\u00C3"},
        // Five characters: the seed index starts at 2 (half of 5, halves to even).
        {"abcde", "\u00CA\u00CC\u00CE\u00C6\u00C8"},
        // 256 wraps to 0, which the key carries as "#(0)".
        {"~~~~", "\u00FE#(0)\u00FE#(0)"},
        {".", "#(92)"},
        {"\u201C\u201C", "#(39)#(39)"},
        {"\u20AC", "#(0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        UseSeed(QString::fromUtf8(c.seed));
        // A named variable is needed because BuildFieldKey takes its argument by reference and
        // reverses it.
        QString text = shell::FieldKeySeed();
        EXPECT_EQ(shell::BuildFieldKey(text), QString::fromUtf8(c.key));
    }
}

TEST(ClientFieldKey, ArgumentIsReversedAndShippedSeedGivesSafeKey)
{
    TestEnv env;
    QString text = QStringLiteral("abc");
    // The returned key is ignored here; the point is the side effect on the argument. A caller
    // that still needs the seed afterwards has to pass a copy, as is done further down.
    shell::BuildFieldKey(text);
    EXPECT_EQ(text, QStringLiteral("cba"));

    // Nothing has been saved as a seed in this environment, so this is the default one. A seed
    // left behind by another test would fail the length check.
    const QString seed = shell::FieldKeySeed();
    EXPECT_EQ(seed.size(), 17);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z.]{17}$")).match(seed).hasMatch());
    QString copy = seed;
    const QString key = shell::BuildFieldKey(copy);
    // None of the three characters that could end or alter a quoted SQL string may appear raw in
    // the key of the default seed.
    EXPECT_FALSE(key.contains(QChar(0)));
    EXPECT_FALSE(key.contains(u'\''));
    EXPECT_FALSE(key.contains(u'\\'));
}

TEST(ClientFieldKey, WrapCharCode)
{
    // The pairs follow the remainder after division by 256: 300 - 256 = 44, 511 - 256 = 255, and
    // 512 is back at 0. Both sides of each wrap are covered.
    const int cases[][2] = {{0, 0}, {65, 65}, {255, 255}, {256, 0}, {300, 44}, {511, 255}, {512, 0}};
    for (const auto& c : cases) EXPECT_EQ(shell::WrapCharCode(c[0]), c[1]) << c[0];
}

TEST_F(ClientFieldsText, AllColumnsWithAliases)
{
    // The prefix is an in-out argument, so it is a variable that can be inspected after the call;
    // an empty one must stay empty and gain no dot.
    QString prefix;
    const QString list = shell::DecodeClientColumns(prefix, QString(), 4);
    EXPECT_EQ(Count(list, QStringLiteral("Decode(")), 29);
    EXPECT_TRUE(list.startsWith(Expr(QStringLiteral("cName"), key) + QStringLiteral("cName, ")));
    // The alias follows the closing bracket directly, with neither a blank nor AS. This check also
    // pins the seam between the name columns, which end with clastname, and the next group, which
    // starts with cPAN.
    EXPECT_TRUE(list.contains(QStringLiteral(", ") + Expr(QStringLiteral("clastname"), key) +
                              QStringLiteral("clastname, ") + Expr(QStringLiteral("cPAN"), key)));
    EXPECT_TRUE(list.endsWith(Expr(QStringLiteral("cPhoneR"), key) + QStringLiteral("cPhoneR")));
    EXPECT_TRUE(prefix.isEmpty());
}

TEST_F(ClientFieldsText, ModesAndFlags)
{
    // Mode 4 is the sum of the other three: 3 names + 4 + 22 = 29. The flag "True" drops ten
    // expressions from the last group, giving 22 - 10 = 12 in mode 3 and 29 - 10 = 19 in mode 4.
    // "False" drops the aliases instead. Both words are case-sensitive: "true" and "false" behave
    // like an empty flag.
    const struct {
        int mode;
        const char* flag;
        int expressions;
        const char* first;  // column of the first expression
        bool leadingBlank;
        bool aliases;
    } cases[] = {
        {4, "True", 19, "cName", false, true},   {3, "True", 12, "cHouseNo", true, true},
        {3, "", 22, "cHouseNo", true, true},     {2, "", 4, "cPAN", true, true},
        {1, "", 3, "cName", false, true},        {1, "False", 3, "cName", false, false},
        {4, "False", 29, "cName", false, false}, {4, "false", 29, "cName", false, true},
        {4, "true", 29, "cName", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.flag);
        QString prefix;
        const QString list = shell::DecodeClientColumns(prefix, QString::fromLatin1(c.flag), c.mode);
        EXPECT_EQ(Count(list, QStringLiteral("Decode(")), c.expressions);
        const QString first = Expr(QString::fromLatin1(c.first), key);
        // Modes 2 and 3 start with a blank that is left in front of their first expression. A
        // leading comma, checked next, would break a statement such as "Select *," followed by the
        // list.
        EXPECT_TRUE(list.startsWith(c.leadingBlank ? u' ' + first : first)) << list.left(60).toStdString();
        EXPECT_FALSE(list.startsWith(u','));
        EXPECT_EQ(list.contains(first + QString::fromLatin1(c.first)), c.aliases);
        // cWebsite is among the ten columns that "True" leaves out, so it appears just with the
        // full counts 29 and 22.
        EXPECT_EQ(list.contains(QStringLiteral("cWebsite")), c.expressions == 29 || c.expressions == 22);
    }
}

TEST_F(ClientFieldsText, PrefixGainsADotAndLeadsEveryReference)
{
    // The dot is written back into the caller's variable, so a prefix that is used again after the
    // call is no longer the text that was passed in.
    QString prefix = QStringLiteral("LS");
    const QString list = shell::DecodeClientColumns(prefix, QStringLiteral("False"), 1);
    EXPECT_EQ(prefix, QStringLiteral("LS."));
    EXPECT_EQ(list, Expr(QStringLiteral("LS.cName"), key) + QStringLiteral(", ") +
                        Expr(QStringLiteral("LS.cmidname"), key) + QStringLiteral(", ") +
                        Expr(QStringLiteral("LS.clastname"), key));
}

TEST_F(ClientFieldsText, ModeZeroAndUnknownModes)
{
    // In mode 0 the prefix is a whole column reference and the flag is the alias. "False" means no
    // alias and leaves the reference alone. A blank flag takes the part after the dot, so
    // "LS.cName" gets the alias cName. Other text, even "false", becomes the alias itself.
    const struct {
        const char* prefix;
        const char* flag;
        const char* alias;
        const char* prefixAfter;
    } cases[] = {
        {"ListEmp.cname", "False", "", "ListEmp.cname"},
        {"LS.cName", "", "cName", "LS.cName."},
        {"LS.cName", "   ", "cName", "LS.cName."},
        {"cname", "", "cname", "cname."},
        {"cname", "first", "first", "cname."},
        {"cname", "false", "false", "cname."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "|" + c.flag);
        QString prefix = QString::fromLatin1(c.prefix);
        // The expression is expected with the reference as passed in, although the caller's
        // variable ends with an extra dot in the rows where an alias is added.
        EXPECT_EQ(shell::DecodeClientColumns(prefix, QString::fromLatin1(c.flag), 0),
                  Expr(QString::fromLatin1(c.prefix), key) + QString::fromLatin1(c.alias));
        EXPECT_EQ(prefix, QString::fromLatin1(c.prefixAfter));
    }
    // An unknown mode gives an empty text, not a default list, so a caller that pastes it into a
    // select has to expect nothing there.
    for (int mode : {5, -1, 100}) {
        QString prefix;
        EXPECT_TRUE(shell::DecodeClientColumns(prefix, QString(), mode).isEmpty()) << mode;
    }
}

TEST_F(ClientFieldsText, FilerAndDeductorLists)
{
    QString prefix;
    QString filer = shell::DecodeFilerColumns(prefix, QString(), 4);
    EXPECT_EQ(Count(filer, QStringLiteral("Decode(")), 36);
    EXPECT_TRUE(filer.startsWith(Expr(QStringLiteral("NAME"), key) + QStringLiteral("NAME, ")));
    EXPECT_TRUE(filer.endsWith(QStringLiteral("OFFICE_NAME")));
    QString d = QStringLiteral("D");
    QString deductor = shell::DecodeDeductorColumns(d, QStringLiteral("False"), 1);
    EXPECT_EQ(d, QStringLiteral("D."));
    EXPECT_EQ(Count(deductor, QStringLiteral("Decode(")), 20);
    EXPECT_TRUE(deductor.endsWith(Expr(QStringLiteral("D.ded_status"), key)));
    // "True" means nothing special there; modes 2 and 3 are unknown.
    prefix.clear();
    // The count stays 36, the same as in mode 4 with an empty flag, so unlike the client list this
    // one has no shorter form.
    EXPECT_EQ(Count(shell::DecodeFilerColumns(prefix, QStringLiteral("True"), 1), QStringLiteral("Decode(")), 36);
    EXPECT_TRUE(shell::DecodeFilerColumns(prefix, QString(), 2).isEmpty());
    EXPECT_TRUE(shell::DecodeDeductorColumns(prefix, QString(), 3).isEmpty());
    QString one = QStringLiteral("PANNO");
    EXPECT_EQ(shell::DecodeFilerColumns(one, QString(), 0), Expr(QStringLiteral("PANNO"), key) + QStringLiteral("PANNO"));
}

TEST_F(ClientFieldsText, Encoders)
{
    // In C++ escapes this is 'a\b' with its quotes. The encoder doubles the backslash in the
    // caller's own variable and uses that text in the expression, so passing the same variable
    // twice would double it again.
    QString value = QStringLiteral("'a\\b'");
    EXPECT_EQ(shell::EncodeFieldExpr(value, QStringLiteral("False")),
              QStringLiteral("concat(Encode('a\\\\b',X'c5c3'),'a')"));
    EXPECT_EQ(value, QStringLiteral("'a\\\\b'"));
    // The alias follows the rule of the decoders: an empty flag takes the part after the dot, and
    // other text is used as it stands.
    QString ref = QStringLiteral("t.cName");
    EXPECT_TRUE(shell::EncodeFieldExpr(ref, QString()).endsWith(QStringLiteral("'a')cName")));
    QString plain = QStringLiteral("x");
    EXPECT_TRUE(shell::EncodeFieldExpr(plain, QStringLiteral("nm")).endsWith(QStringLiteral("'a')nm")));

    const QString enc = QStringLiteral("concat(Encode('R',") + Literal(key) + QStringLiteral("),'a')");
    // Names are split at commas and values at "|", then paired by position. The match with the
    // encoded columns ignores case and surrounding blanks, so " cname " is encoded while cCodeNo
    // and cSex pass through.
    EXPECT_EQ(shell::EncodeInsertValues(QStringLiteral("cCodeNo, cname ,cSex"), QStringLiteral("'A1'|'R'|'M'")),
              QStringLiteral("'A1',") + enc + QStringLiteral(",'M'"));
    // The update list keeps each name with the blanks it came with, hence "cname =" with a blank
    // before the sign.
    EXPECT_EQ(shell::EncodeUpdateList(QStringLiteral("cCodeNo, cname "), QStringLiteral("'A1'|'R'")),
              QStringLiteral("cCodeNo='A1', cname =") + enc);
    // Three names against two values give an empty text, so no statement with shifted or missing
    // values can result.
    EXPECT_TRUE(shell::EncodeInsertValues(QStringLiteral("a,b,c"), QStringLiteral("1|2")).isEmpty());
    EXPECT_TRUE(shell::EncodeUpdateList(QStringLiteral("a,b,c"), QStringLiteral("1|2")).isEmpty());
    EXPECT_TRUE(shell::EncodeInsertValues(QString(), QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(shell::IsEncodedClientColumn(QStringLiteral(" CPHONER ")));
    EXPECT_FALSE(shell::IsEncodedClientColumn(QStringLiteral("cCodeNo")));
}

class ClientFieldsServer : public DbTest {};

TEST_F(ClientFieldsServer, WrittenEncodedReadDecodedOnTheServer)
{
    platform::client::QorClientData data;
    data.ConnectClientData(TestServer::host(), database, TestServer::user(), true,
                           QStringLiteral("Port=") + TestServer::port());
    // Bound values go through the encoding expressions unchanged.
    const QString cols = QStringLiteral("cCodeNo,cName,cmidname,clastname,cPAN,cCity,cPhoneR");
    const QString vals = QStringLiteral("?|?|?|?|?|?|?");
    // The apostrophe, the backslash and the characters outside ASCII would need care in a quoted
    // literal. Here they are bound, and the encoder sees just the "?".
    const QString name = QStringLiteral("S\u00F8ren O'Brien \\ \u20AC");
    shell::ObjConnection().execute(QStringLiteral("insert into listemp (%1) values (%2)").arg(cols, shell::EncodeInsertValues(cols, vals)),
                            {QStringLiteral("A1"), name, QString(), QStringLiteral("Rao"), QStringLiteral("ABCDE1234F"),
                             QStringLiteral("Pune"), QStringLiteral("020-1234")});
    // The stored value is the encoded text followed by "a", not the plain text.
    auto stored = shell::ObjConnection().execute(QStringLiteral("select cName, cFather from listemp"));
    EXPECT_TRUE(stored.field(0).value().toByteArray().endsWith('a'));
    // "Brien" is plain ASCII, so it would show up whatever the character set if the name were
    // stored unencoded.
    EXPECT_FALSE(stored.field(0).value().toByteArray().contains("Brien"));

    // "*" already returns the raw columns, and the decoded ones follow under the same names. That
    // is why the values are read with lastField, which has to find the later of the two.
    auto rs = shell::ObjConnection().execute(QStringLiteral("Select *,") + shell::DecodeClientColumns(QString(), QString(), 4) +
                                      QStringLiteral(" from ListEmp"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.lastField(QStringLiteral("cName")).text(), name);
    EXPECT_EQ(rs.lastField(QStringLiteral("cmidname")).text(), QString());
    EXPECT_EQ(rs.lastField(QStringLiteral("clastname")).text(), QStringLiteral("Rao"));
    EXPECT_EQ(rs.lastField(QStringLiteral("CPAN")).text(), QStringLiteral("ABCDE1234F"));
    EXPECT_EQ(rs.lastField(QStringLiteral("cPhoneR")).text(), QStringLiteral("020-1234"));
    // cFather was not part of the insert. SQL passes a NULL through left, length and Decode, so it
    // must arrive as null and not as an error or some text.
    EXPECT_TRUE(rs.lastField(QStringLiteral("cFather")).value().isNull()
                || rs.lastField(QStringLiteral("cFather")).value().toByteArray().isNull());

    // Another seed decodes to other text without an error.
    UseSeed(QStringLiteral("another.seed.text"));
    // The seed is read while the expression is being built. This select therefore carries the new
    // key, while the row is still encoded with the former one.
    auto wrong = shell::ObjConnection().execute(QStringLiteral("Select ") + shell::DecodeClientColumns(QStringLiteral("cName"),
                                                                                         QStringLiteral("False"), 0) +
                                         QStringLiteral(" from ListEmp"));
    EXPECT_NE(wrong.field(0).text(), name);
}

// The suite's client master puts the key into its statements byte for byte,
// one byte per key character. Such a row decodes through the expressions.
TEST_F(ClientFieldsServer, RowEncodedWithTheSingleByteKeyDecodes)
{
    platform::client::QorClientData data;
    data.ConnectClientData(TestServer::host(), database, TestServer::user(), true,
                           QStringLiteral("Port=") + TestServer::port());
    // Each of these seeds yields at least one key byte of 128 or more. For "ab" the key is the two
    // bytes C5 C3; as UTF-8 it would be the four bytes C3 85 C3 83 and decode to something else.
    for (const char* seed : {"vantorix.qor.soft", "ab", "~~~~"}) {
        SCOPED_TRACE(seed);
        UseSeed(QString::fromLatin1(seed));
        QString copy = shell::FieldKeySeed();
        const QString key = shell::BuildFieldKey(copy);
        // Bytes of 128 or more are what a UTF-8 key got wrong.
        ASSERT_TRUE(std::any_of(key.begin(), key.end(), [](QChar c) { return c.unicode() >= 128; }));
        // Leaves one row per round, so the select below cannot pick up a row written with the
        // previous seed's key.
        shell::ObjConnection().execute(QStringLiteral("delete from listemp"));
        // The server takes the key text as single bytes of its code page, as
        // an ANSI client's statement carries it.
        shell::ObjConnection().execute(
            QStringLiteral("insert into listemp (cCodeNo, cName, clastname) values "
                           "('K1', concat(encode(?, convert(? using latin1)), 'a'), concat(encode(?, convert(? using latin1)), 'a'))"),
            {QStringLiteral("Kay"), key, QString::fromUtf8("Se\xc3\xa1n"), key});
        auto rs = shell::ObjConnection().execute(QStringLiteral("Select *,") + shell::DecodeClientColumns(QString(), QString(), 4) +
                                          QStringLiteral(" from ListEmp"));
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.lastField(QStringLiteral("cName")).text(), QStringLiteral("Kay"));
        EXPECT_EQ(rs.lastField(QStringLiteral("clastname")).text(), QString::fromUtf8("Se\xc3\xa1n"));
        // And what the program writes reads the same in the suite's way.
        QString q = QStringLiteral("?");
        // The opposite direction: the program's expression writes and a hand-written decode reads.
        // "False" is needed because an alias has no place in an update.
        shell::ObjConnection().execute(QStringLiteral("update listemp set cmidname = ") + shell::EncodeFieldExpr(q, QStringLiteral("False")),
                                {QStringLiteral("Nine")});
        auto suite = shell::ObjConnection().execute(
            QStringLiteral("select decode(left(cmidname, length(cmidname) - 1), convert(? using latin1)) from listemp"), {key});
        EXPECT_EQ(suite.field(0).text(), QStringLiteral("Nine"));
    }
}
