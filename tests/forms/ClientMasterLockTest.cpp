// A save while another computer holds the client table or the client's row:
// within seconds the program says in plain words that the client was not
// saved, showing meanwhile that it waits; what was typed stays, and the next
// Save lands. The locks are held on a server of the test's own, so that they
// hold up nothing else of the suite.
#include "ClientMasterFixture.h"

#include "platform/db/Connection.h"
#include "support/SecondServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

enum class Hold {
    TableLocked,      // LOCK TABLES listemp WRITE
    RowInTransaction, // the client's row read FOR UPDATE in an open transaction
    CodeInTransaction // a new client of the same code inserted, not yet committed
};

struct LockCase {
    Hold hold;
    bool newClient;
    const char* name;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

const LockCase kCases[] = {
    {Hold::TableLocked, false, "TableLockedWhileAStoredClientIsSaved"},
    {Hold::RowInTransaction, false, "RowHeldWhileAStoredClientIsSaved"},
    {Hold::TableLocked, true, "TableLockedWhileANewClientIsSaved"},
    {Hold::CodeInTransaction, true, "SameCodeUncommittedWhileANewClientIsSaved"},
};

// Counts the paintings of a widget.
class Paints : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
};

}  // namespace

class ClientMasterLock : public ClientMasterWindow, public ::testing::WithParamInterface<LockCase> {
protected:
    SecondServer server;
    platform::db::Connection lockHolder, reader;

    void SetUp() override
    {
        ClientMasterWindow::SetUp();
        ASSERT_TRUE(server.start());
        platform::db::Connection c;
        c.open(server.connectionString(QStringLiteral("mysql")));
        c.execute(QStringLiteral("CREATE DATABASE office CHARACTER SET utf8mb4"));
        reader.open(server.connectionString(QStringLiteral("office")));
        platform::client::CreateClientTables(reader);
        QString q = QStringLiteral("?");
        const QString encoded = shell::EncodeFieldExpr(q, QStringLiteral("False"));
        reader.execute(QStringLiteral("insert into listemp (cCodeNo, cName, cCity) values ('A001', %1, %1)").arg(encoded),
                       {QStringLiteral("Asha"), QStringLiteral("Pune")});
        lockHolder.open(server.connectionString(QStringLiteral("office")));
        // The program works on that server.
        shell::ServerName = QStringLiteral("127.0.0.1");
        shell::ServerPort = server.port();
        shell::DatabaseName = QStringLiteral("office");
    }
    QString Stored(const QString& code, const QString& column)
    {
        auto rs = reader.execute(QStringLiteral("Select *,") + shell::DecodeClientColumns(QString(), QString(), 4) +
                                     QStringLiteral(" from listemp where cCodeNo=?"),
                                 {code});
        return rs.eof() ? QStringLiteral("<no row>") : rs.lastField(column).text();
    }
};

TEST_P(ClientMasterLock, TheSaveSaysWithinSecondsThatItDidNotLandAndALaterSaveDoes)
{
    const LockCase& c = GetParam();
    auto* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    ASSERT_TRUE(m->IsConnected());
    ASSERT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(" | ").toStdString();
    const QString code = c.newClient ? QStringLiteral("N001") : QStringLiteral("A001");
    if (c.newClient) {
        Keys(m, "cCodeNo", code);
        Keys(m, "cName", QStringLiteral("Nina"));
    } else {
        PickInMaster(m, code);
        ASSERT_EQ(m->FieldBox(QStringLiteral("cCity"))->text(), QStringLiteral("Pune"));
    }
    Keys(m, "cCity", QStringLiteral("Goa"));

    switch (c.hold) {
    case Hold::TableLocked:
        lockHolder.execute(QStringLiteral("LOCK TABLES listemp WRITE"));
        break;
    case Hold::RowInTransaction:
        lockHolder.execute(QStringLiteral("START TRANSACTION"));
        lockHolder.execute(QStringLiteral("select * from listemp where cCodeNo='A001' for update"));
        break;
    case Hold::CodeInTransaction:
        lockHolder.execute(QStringLiteral("START TRANSACTION"));
        lockHolder.execute(QStringLiteral("insert into listemp (cCodeNo) values ('N001')"));
        break;
    }

    // A look at the screen while the save waits, and a repaint asked for then.
    Paints paints;
    m->installEventFilter(&paints);
    QString modal, busyText;
    int cursor = -1, paintsAsked = -1, paintsLater = -1;
    QTimer::singleShot(2000, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            modal = w->objectName();
            if (auto* l = w->findChild<QLabel*>()) busyText = l->text();
            const QString artifacts = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
            if (!artifacts.isEmpty()) w->grab().save(artifacts + "/master-busy-" + c.name + ".png");
        }
        if (QCursor* over = QApplication::overrideCursor()) cursor = over->shape();
        paintsAsked = paints.count;
        m->update();
        QTimer::singleShot(1000, [&] { paintsLater = paints.count; });
    });
    ASSERT_EQ(QApplication::activeWindow(), w);
    QElapsedTimer clock;
    clock.start();
    Click(m, "cmdSave");
    const qint64 waited = clock.elapsed();

    EXPECT_LT(waited, 20000) << "the save waited " << waited << " ms";
    ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.prompts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.boxes[0].prompt,
              "The client " + code +
                  " has not been saved, because another computer is using those rows of the client table just "
                  "now.\r\n\r\nWhat you typed is still on the screen. Please try Save again in a moment.");
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbExclamation);
    // meanwhile: a window that says what it waits for, the wait cursor, and painting
    EXPECT_EQ(modal, QStringLiteral("frmBusy"));
    EXPECT_TRUE(busyText.startsWith("Saving the client " + code + ".")) << busyText.toStdString();
    EXPECT_EQ(cursor, int(Qt::WaitCursor));
    EXPECT_GT(paintsLater, paintsAsked) << "the window did not repaint while it waited";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // the wait took nothing from the main window: it is active, the focus where the click left it
    EXPECT_EQ(QApplication::activeWindow(), w);
    EXPECT_EQ(QApplication::focusWidget(), m->findChild<QPushButton*>(QStringLiteral("cmdSave")));
    // what was typed is there still
    EXPECT_EQ(m->FieldBox(QStringLiteral("cCity"))->text(), QStringLiteral("Goa"));
    EXPECT_EQ(m->FieldBox(QStringLiteral("cCodeNo"))->text(), code);
    EXPECT_TRUE(m->HasChanges());

    // The other computer is done: the next Save lands.
    lockHolder.execute(c.hold == Hold::TableLocked ? QStringLiteral("UNLOCK TABLES") : QStringLiteral("ROLLBACK"));
    EXPECT_EQ(Stored(QStringLiteral("A001"), QStringLiteral("cCity")), QStringLiteral("Pune"));
    dialogs.boxes.clear();
    Click(m, "cmdSave");
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(" | ").toStdString();
    EXPECT_EQ(Stored(code, QStringLiteral("cCity")), QStringLiteral("Goa"));
    EXPECT_EQ(m->StatusLine(), "Client " + code + " saved.");
    EXPECT_FALSE(m->HasChanges());
}

INSTANTIATE_TEST_SUITE_P(Holds, ClientMasterLock, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });
