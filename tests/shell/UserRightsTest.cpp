/*
 * Checks how stored rights become yes-or-no answers: a number turns into a string of four marks, a
 * user name is encoded, and HasUserRight answers for one column and position of the current user's
 * row. The database tests create the table on the shared connection, add rows, store the user's
 * name as a setting and then ask. An unusable table name or a closed connection is expected to
 * answer false, not to throw.
 */
#include "shell/UserRights.h"

#include "platform/Error.h"
#include "platform/os/Settings.h"
#include "shell/Globals.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

void SetUser(const QString& name)
{
    platform::SaveSetting(QStringLiteral("Qor Software"), QStringLiteral("Vantorix"), QStringLiteral("MeName"), name);
}

class UserRightsDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Columns: 0 User_Name, 1 user_type, 2 rights (number), 3 notes (text).
        shell::ObjConnection().execute(QStringLiteral("CREATE TABLE UserRights (User_Name VARCHAR(40), user_type VARCHAR(10), "
                                               "rights INT NULL, notes VARCHAR(20) NULL)"));
    }
    // Stores the name in its encoded form, so ravi goes in as 4:vezm.
    void AddUser(const QString& name, const QString& type, const QVariant& rights, const QString& notes = {})
    {
        shell::ObjConnection().execute(QStringLiteral("INSERT INTO UserRights VALUES (?, ?, ?, ?)"),
                                {shell::EncodeUserName(name), type, rights, notes});
    }
};

}  // namespace

TEST(UserRights, RightsDigits)
{
    // The lowest bit comes first and places above the highest set bit stay blank: 2.5 counts as 2,
    // binary 10, and gives 01 and two spaces. From 16 up the four lowest bits remain, so 21,
    // binary 10101, gives 1010. Zero and negative values give four blanks.
    const struct {
        double value;
        const char* bits;
    } cases[] = {{5, "101 "}, {0, "    "}, {-3, "    "}, {1, "1   "}, {15, "1111"}, {16, "0000"},
                 {21, "1010"}, {2.5, "01  "}, {1e300, "0000"}};
    for (const auto& c : cases) EXPECT_EQ(shell::RightsToBits(c.value), QString::fromLatin1(c.bits)) << c.value;
}

TEST(UserRights, UserNameEncoding)
{
    // The length stands before the colon and is also the shift: with three letters a moves to d, b
    // to e and c to f.
    EXPECT_EQ(shell::EncodeUserName(QStringLiteral("abc")), QStringLiteral("3:def"));
    EXPECT_EQ(shell::EncodeUserName(QString()), QStringLiteral("0:"));
    EXPECT_EQ(shell::EncodeUserName(QString(21, u'a')), QStringLiteral("21:") + QString(21, QChar(u'a' + 21)));
    // A name of 21 characters is the longest accepted; one more throws.
    EXPECT_THROW(shell::EncodeUserName(QString(22, u'a')), platform::Error);
    // A shifted code above 255 cannot be held.
    EXPECT_THROW(shell::EncodeUserName(QStringLiteral("\u00FF")), platform::Error);
}

TEST_F(UserRightsDb, WithoutTheTableEveryRightIsGranted)
{
    shell::ObjConnection().execute(QStringLiteral("DROP TABLE UserRights"));
    // A table whose name the LIKE pattern would match with a wildcard does not count.
    platform::SaveSetting(QStringLiteral("YavForm"), QStringLiteral("Installation"), QStringLiteral("UserRightsTable"),
                          QStringLiteral("user_rights"));
    shell::ObjConnection().execute(QStringLiteral("CREATE TABLE userXrights (User_Name VARCHAR(40))"));
    EXPECT_TRUE(shell::HasUserRight(2, 1));
    EXPECT_TRUE(shell::HasUserRight(2, 4));
}

TEST_F(UserRightsDb, RightsByColumnAndPosition)
{
    AddUser(QStringLiteral("ravi"), QStringLiteral("U"), 5, QStringLiteral("x"));
    AddUser(QStringLiteral("boss"), QStringLiteral("Admin"), 0);
    // 18 is binary 10010, lowest bit first 0100, so position 2 is granted and position 1 is not.
    // The notes text 7 reads as a number with its three lowest bits set, which grants position 1
    // of column 3.
    AddUser(QStringLiteral("big"), QStringLiteral("U"), 18, QStringLiteral("7"));
    AddUser(QStringLiteral("none"), QStringLiteral("U"), QVariant());
    AddUser(QString(), QStringLiteral("U"), 1);
    const struct {
        const char* user;
        int column, position;
        bool granted;
    } cases[] = {
        {"ravi", 2, 1, true},  {"ravi", 2, 2, false}, {"ravi", 2, 3, true},  {"ravi", 2, 4, false},
        {"ravi", 2, 0, false}, {"ravi", 2, 5, false}, {"ravi", 3, 1, false},  // "x" is no number
        {"ravi", 9, 1, false},                                                 // no such column
        {"boss", 2, 3, true},  {"big", 2, 1, false},  {"big", 2, 2, true},   {"big", 3, 1, true},
        {"none", 2, 1, false}, {"stranger", 2, 1, false}, {"", 2, 1, true},
        {"abcdefghijklmnopqrstuv", 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + std::to_string(c.column) + " " + std::to_string(c.position));
        SetUser(QString::fromLatin1(c.user));
        EXPECT_EQ(shell::HasUserRight(c.column, c.position), c.granted);
    }
}

TEST_F(UserRightsDb, TableNameThatIsNoPlainIdentifierAnswersFalse)
{
    // Type A is granted this right even with a rights value of 0, as the next test shows, so a
    // false answer here comes from the table name.
    AddUser(QStringLiteral("ravi"), QStringLiteral("A"), 0);
    SetUser(QStringLiteral("ravi"));
    platform::SaveSetting(QStringLiteral("YavForm"), QStringLiteral("Installation"), QStringLiteral("UserRightsTable"),
                          QStringLiteral("UserRights` where 1=1 or `x"));
    EXPECT_FALSE(shell::HasUserRight(2, 1));
}

TEST_F(UserRightsDb, ServerErrorAnswersFalse)
{
    AddUser(QStringLiteral("ravi"), QStringLiteral("A"), 0);
    SetUser(QStringLiteral("ravi"));
    EXPECT_TRUE(shell::HasUserRight(2, 1));
    shell::ObjConnection().close();
    EXPECT_FALSE(shell::HasUserRight(2, 1));
}
