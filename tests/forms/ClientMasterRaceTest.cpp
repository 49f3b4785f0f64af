// Two computers on one client: each writes only what it changed, a change
// made meanwhile elsewhere is shown and never reverted in silence, and two new
// clients of one code end in one client and a plain refusal.
#include "ClientMasterFixture.h"

#include "platform/client/ClientRows.h"
#include "platform/db/Connection.h"

#include <QThread>
#include <array>
#include <barrier>
#include <functional>
#include <thread>

using platform::client::ClientCodec;
using platform::client::ClientWrite;
using platform::client::ColumnChange;
using platform::client::StoredValue;
using platform::db::Connection;

namespace {
constexpr int kRounds = 100;
}

class ClientMasterRace : public ClientMasterWindow {
protected:
    // The expressions the window writes with.
    ClientCodec Codec() const
    {
        return ClientCodec{[](const QString& v) {
                               QString e = v;
                               return shell::EncodeFieldExpr(e, QStringLiteral("False"));
                           },
                           [] { return shell::DecodeClientColumns(QString(), QString(), 4); }}
            .Built();
    }
    // The other computer: a connection of its own.
    std::unique_ptr<Connection> OtherComputer() const
    {
        auto c = std::make_unique<Connection>();
        c->open(TestServer::ConnectionString(database));
        return c;
    }
    static StoredValue Stored(Connection& c, const QString& code, const QString& column)
    {
        auto rs = c.execute(QStringLiteral("select * from listemp where cCodeNo=?"), {code});
        return rs.eof() ? StoredValue{} : StoredValue::Of(rs.field(column));
    }
    // The other computer changes one field as its master does: read, then write.
    void OtherSaves(Connection& c, const QString& code, const QString& column, const QString& value)
    {
        const ClientWrite done =
            platform::client::WriteClientColumns(c, Codec(), code, {{column, value, Stored(c, code, column)}});
        ASSERT_EQ(done.result, ClientWrite::Written);
    }
    QString Box(ClientMaster* m, const char* column) const { return m->FieldBox(QString::fromLatin1(column))->text(); }

    // Two computers (0 and 1), each on a connection of its own, kRounds rounds
    // in step: each reads what it will save from (`read`, when given), both
    // save at once (the second a few milliseconds later in most rounds), then
    // each looks at the row (`look`, when given) before the next round.
    using Read = std::function<StoredValue(Connection&, int me)>;
    using Save = std::function<void(Connection&, int me, int round, const StoredValue& loaded)>;
    using Look = std::function<void(Connection&, int me)>;
    void InStep(const Read& read, const Save& save, const Look& look) const
    {
        std::barrier sync(2);
        auto computer = [&](int me) {
            Connection c;
            c.open(TestServer::ConnectionString(database));
            for (int round = 0; round < kRounds; ++round) {
                const StoredValue loaded = read ? read(c, me) : StoredValue{};
                sync.arrive_and_wait();
                if (me == 1 && round % 3) QThread::usleep(static_cast<unsigned long>(round % 5) * 1000);
                save(c, me, round, loaded);
                if (!look) continue;
                sync.arrive_and_wait();
                look(c, me);
                sync.arrive_and_wait();
            }
        };
        std::thread one(computer, 0), two(computer, 1);
        one.join();
        two.join();
    }
};

// Computer 2 changes Phone while computer 1 has the client open and changes
// City: both changes stay, without a question, and the boxes show Phone as
// computer 2 wrote it.
TEST_F(ClientMasterRace, AFieldChangedOnlyElsewhereStaysAsTheOtherComputerWroteIt)
{
    AddClient(QStringLiteral("D001"), QStringLiteral("Deepa"), QString(), QStringLiteral("Nair"), QStringLiteral("01"),
              {QStringLiteral("cPhone"), QStringLiteral("1111"), QStringLiteral("cCity"), QStringLiteral("Kochi"),
               QStringLiteral("cGir"), QStringLiteral("G-1")});
    auto* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    PickInMaster(m, QStringLiteral("D001"));
    auto other = OtherComputer();
    OtherSaves(*other, QStringLiteral("D001"), QStringLiteral("cPhone"), QStringLiteral("2222"));
    OtherSaves(*other, QStringLiteral("D001"), QStringLiteral("cGir"), QStringLiteral("G-2"));
    OtherSaves(*other, QStringLiteral("D001"), QStringLiteral("cStatus"), QStringLiteral("07"));

    Keys(m, "cCity", QStringLiteral("Mumbai"));
    Click(m, "cmdSave");
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(" | ").toStdString();
    EXPECT_EQ(Decoded(QStringLiteral("D001"), QStringLiteral("cCity")), QStringLiteral("Mumbai"));
    EXPECT_EQ(Decoded(QStringLiteral("D001"), QStringLiteral("cPhone")), QStringLiteral("2222"));
    EXPECT_EQ(Scalar(QStringLiteral("select concat(cGir, '/', cStatus) from listemp")), QStringLiteral("G-2/07"));
    EXPECT_EQ(Box(m, "cPhone"), QStringLiteral("2222"));
    EXPECT_EQ(Box(m, "cGir"), QStringLiteral("G-2"));
    EXPECT_EQ(m->StatusLine(), QStringLiteral("Client D001 saved."));
    EXPECT_FALSE(m->HasChanges());
}

// A field both computers changed: the box names it by its caption with both
// values before anything is written; Yes writes mine, No keeps theirs (and
// writes my other changes), Cancel writes nothing and keeps what I typed.
TEST_F(ClientMasterRace, AFieldChangedOnBothComputersIsShownAndTheUserChooses)
{
    const struct {
        int answer;
        const char* city;    // stored afterwards
        const char* mobile;  // stored afterwards
        const char* cityBox;
        bool saved;
    } cases[] = {
        {platform::vbYes, "Mumbai", "9999", "Mumbai", true},
        {platform::vbNo, "Nagpur", "9999", "Nagpur", true},
        {platform::vbCancel, "Nagpur", "5555", "Mumbai", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        dialogs.answers = {platform::vbNo};
        ASSERT_TRUE(shell::UnloadAllChildForms(w->MdiArea()));
        Settle();
        shell::ObjConnection().execute(QStringLiteral("delete from listemp"));
        AddClient(QStringLiteral("D001"), QStringLiteral("Deepa"), QString(), QStringLiteral("Nair"), {},
                  {QStringLiteral("cCity"), QStringLiteral("Kochi"), QStringLiteral("cMobile"), QStringLiteral("5555")});
        auto* app = OpenMaster();
        ASSERT_NE(app, nullptr);
        ClientMaster* m = app->ClientMaster1();
        PickInMaster(m, QStringLiteral("D001"));
        dialogs.boxes.clear();
        dialogs.answers.clear();
        auto other = OtherComputer();
        OtherSaves(*other, QStringLiteral("D001"), QStringLiteral("cCity"), QStringLiteral("Nagpur"));

        Keys(m, "cCity", QStringLiteral("Mumbai"));
        Keys(m, "cMobile", QStringLiteral("9999"));
        dialogs.answers.push_back(c.answer);
        Click(m, "cmdSave");
        ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.prompts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.boxes[0].prompt,
                  "Another computer has changed the client D001 (Deepa Nair) since you opened it, in fields you "
                  "changed too:\r\n\r\nCity: the other computer saved \"Nagpur\"; you typed \"Mumbai\".\r\n\r\n"
                  "Do you want to save your values over theirs?\r\nYes: your values are saved.\r\nNo: the other "
                  "computer's values are kept, and the rest of your changes are saved.\r\nCancel: nothing is saved, "
                  "and what you typed stays on the screen.");
        EXPECT_EQ(dialogs.boxes[0].buttons(), platform::vbYesNoCancel);
        EXPECT_EQ(dialogs.boxes[0].style & platform::vbDefaultButton2, platform::vbDefaultButton2)
            << "Enter keeps the other computer's values";
        EXPECT_EQ(Decoded(QStringLiteral("D001"), QStringLiteral("cCity")), QString::fromLatin1(c.city));
        EXPECT_EQ(Decoded(QStringLiteral("D001"), QStringLiteral("cMobile")), QString::fromLatin1(c.mobile));
        EXPECT_EQ(Box(m, "cCity"), QString::fromLatin1(c.cityBox));
        EXPECT_EQ(Box(m, "cMobile"), QStringLiteral("9999"));
        EXPECT_EQ(m->HasChanges(), !c.saved);
        EXPECT_EQ(m->StatusLine(), c.saved ? QStringLiteral("Client D001 saved.") : QString());
    }
}

// A client deleted on another computer while it was open: nothing is
// written, the box says so, and the typed values can be saved as a new client.
TEST_F(ClientMasterRace, AClientDeletedElsewhereIsSaidSoAndCanBeStoredAgain)
{
    AddClient(QStringLiteral("D001"), QStringLiteral("Deepa"), QString(), QString());
    auto* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    PickInMaster(m, QStringLiteral("D001"));
    OtherComputer()->execute(QStringLiteral("delete from listemp"));
    Keys(m, "cCity", QStringLiteral("Mumbai"));
    Click(m, "cmdSave");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt,
              "The client D001 has been deleted on another computer since you opened it, so your changes have not "
              "been saved.\r\n\r\nWhat you typed is still on the screen: press Save to store it again as a new "
              "client.");
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("0"));
    EXPECT_EQ(Box(m, "cCity"), QStringLiteral("Mumbai"));
    EXPECT_TRUE(m->HasChanges());
    dialogs.boxes.clear();
    Click(m, "cmdSave");
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(" | ").toStdString();
    EXPECT_EQ(Decoded(QStringLiteral("D001"), QStringLiteral("cName")), QStringLiteral("Deepa"));
    EXPECT_EQ(Decoded(QStringLiteral("D001"), QStringLiteral("cCity")), QStringLiteral("Mumbai"));
}

// Two computers save different fields of one client at the same moment, many
// rounds, a few milliseconds apart or at once: after every round the row
// holds both changes.
TEST_F(ClientMasterRace, SimultaneousSavesOfDifferentFieldsRevertNothing)
{
    AddClient(QStringLiteral("D001"), QStringLiteral("Deepa"), QString(), QString(), {},
              {QStringLiteral("cCity"), QStringLiteral("start"), QStringLiteral("cPhone"), QStringLiteral("start")});
    const ClientCodec codec = Codec();
    const QString decoded = codec.decodedColumns();
    const std::array<QString, 2> columns = {QStringLiteral("cCity"), QStringLiteral("cPhone")};
    std::array<QStringList, 2> seen, failures;
    InStep([&](Connection& c, int me) { return Stored(c, QStringLiteral("D001"), columns[me]); },
           [&](Connection& c, int me, int round, const StoredValue& loaded) {
               try {
                   const ClientWrite done = platform::client::WriteClientColumns(
                       c, codec, QStringLiteral("D001"), {{columns[me], QString::number(round), loaded}});
                   if (done.result != ClientWrite::Written)
                       failures[me] << QStringLiteral("round %1: not written").arg(round);
               } catch (const std::exception& e) {
                   failures[me] << QStringLiteral("round %1: %2").arg(round).arg(QString::fromUtf8(e.what()));
               }
           },
           [&](Connection& c, int me) {
               auto rs = c.execute(QStringLiteral("select ") + decoded + QStringLiteral(" from listemp"));
               seen[me] << rs.lastField(QStringLiteral("cCity")).text() + u'/' +
                               rs.lastField(QStringLiteral("cPhone")).text();
           });
    EXPECT_TRUE(failures[0].isEmpty() && failures[1].isEmpty())
        << (failures[0] + failures[1]).join(u'\n').toStdString();
    QStringList expected;
    for (int round = 0; round < kRounds; ++round) expected << QStringLiteral("%1/%1").arg(round);
    EXPECT_EQ(seen[0], expected);
    EXPECT_EQ(seen[1], expected);
}

// Two computers save one field from the same reading at the same moment:
// every round exactly one lands, the other is told it changed meanwhile (with
// the value that landed), and nothing is written over it.
TEST_F(ClientMasterRace, SimultaneousSavesOfOneFieldLetOneLandAndShowItToTheOther)
{
    AddClient(QStringLiteral("D001"), QStringLiteral("Deepa"), QString(), QString(), {},
              {QStringLiteral("cCity"), QStringLiteral("start")});
    const ClientCodec codec = Codec();
    const QString decoded = codec.decodedColumns();
    std::array<std::vector<ClientWrite>, 2> results;
    std::array<QStringList, 2> failures, stored;
    InStep([&](Connection& c, int) { return Stored(c, QStringLiteral("D001"), QStringLiteral("cCity")); },
           [&](Connection& c, int me, int round, const StoredValue& loaded) {
               try {
                   results[me].push_back(platform::client::WriteClientColumns(
                       c, codec, QStringLiteral("D001"),
                       {{QStringLiteral("cCity"), QStringLiteral("%1-%2").arg(me).arg(round), loaded}}));
               } catch (const std::exception& e) {
                   results[me].push_back({});
                   failures[me] << QStringLiteral("round %1: %2").arg(round).arg(QString::fromUtf8(e.what()));
               }
           },
           [&](Connection& c, int me) {
               if (me == 0)
                   stored[0] << c.execute(QStringLiteral("select ") + decoded + QStringLiteral(" from listemp"))
                                    .lastField(QStringLiteral("cCity"))
                                    .text();
           });
    ASSERT_TRUE(failures[0].isEmpty() && failures[1].isEmpty())
        << (failures[0] + failures[1]).join(u'\n').toStdString();
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const ClientWrite& a = results[0][size_t(round)];
        const ClientWrite& b = results[1][size_t(round)];
        ASSERT_NE(a.result == ClientWrite::Written, b.result == ClientWrite::Written) << "exactly one lands";
        const int winner = a.result == ClientWrite::Written ? 0 : 1;
        const ClientWrite& lost = winner == 0 ? b : a;
        ASSERT_EQ(lost.result, ClientWrite::Conflicts);
        ASSERT_EQ(lost.conflicts.size(), 1u);
        const QString landed = QStringLiteral("%1-%2").arg(winner).arg(round);
        EXPECT_EQ(lost.conflicts[0].column, QStringLiteral("cCity"));
        EXPECT_EQ(lost.conflicts[0].theirs, landed);
        EXPECT_EQ(stored[0].value(round), landed);
    }
}

// Two new clients of one code at the same moment: one is stored, the other
// refused by the key, every round; no error escapes.
TEST_F(ClientMasterRace, TwoNewClientsOfOneCodeAtOnceStoreOneAndRefuseTheOther)
{
    const ClientCodec codec = Codec();
    std::array<std::vector<ClientWrite::Result>, 2> results;
    std::array<QStringList, 2> failures;
    InStep({},
           [&](Connection& c, int me, int round, const StoredValue&) {
               // the same code, spelt in each computer's own way
               const QString code = (me ? QStringLiteral("n%1") : QStringLiteral("N%1")).arg(round);
               try {
                   results[me].push_back(platform::client::InsertClient(
                                             c, codec,
                                             {{QStringLiteral("cCodeNo"), code},
                                              {QStringLiteral("cName"), QStringLiteral("Computer %1").arg(me)}})
                                             .result);
               } catch (const std::exception& e) {
                   results[me].push_back(ClientWrite::Gone);
                   failures[me] << QStringLiteral("round %1: %2").arg(round).arg(QString::fromUtf8(e.what()));
               }
           },
           {});
    ASSERT_TRUE(failures[0].isEmpty() && failures[1].isEmpty())
        << (failures[0] + failures[1]).join(u'\n').toStdString();
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const auto a = results[0][size_t(round)], b = results[1][size_t(round)];
        EXPECT_TRUE((a == ClientWrite::Written && b == ClientWrite::Taken) ||
                    (a == ClientWrite::Taken && b == ClientWrite::Written));
    }
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QString::number(kRounds));
}

// The second of two new clients of one code, saved in the window while the
// first was stored from elsewhere a moment before: the plain refusal that
// names the client the code belongs to, never the server's text.
TEST_F(ClientMasterRace, TheSecondNewClientOfACodeGetsThePlainRefusal)
{
    auto* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    Keys(m, "cCodeNo", QStringLiteral("c001"));
    Keys(m, "cName", QStringLiteral("Mine"));
    auto other = OtherComputer();
    ASSERT_EQ(platform::client::InsertClient(*other, Codec(),
                                             {{QStringLiteral("cCodeNo"), QStringLiteral("C001")},
                                              {QStringLiteral("cName"), QStringLiteral("Theirs")}})
                  .result,
              ClientWrite::Written);
    Click(m, "cmdSave");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt,
              "The client code \"C001\" already belongs to Theirs. The new client has not been saved: please enter "
              "another code, or pick that client from the list to change it.");
    EXPECT_FALSE(dialogs.boxes[0].prompt.contains(QStringLiteral("Duplicate")));
    EXPECT_EQ(Decoded(QStringLiteral("C001"), QStringLiteral("cName")), QStringLiteral("Theirs"));
    EXPECT_EQ(Box(m, "cName"), QStringLiteral("Mine"));
}
