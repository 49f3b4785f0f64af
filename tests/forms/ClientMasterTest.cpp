#include "ClientWindowsFixture.h"

#include "forms/FrmClientApp.h"
#include "platform/client/ClientMaster.h"
#include "platform/ui/Colors.h"

#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QPushButton>

using platform::client::ClientMaster;

namespace {
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

class ClientMasterWindow : public ClientWindowsTest {
protected:
    forms::FrmClientApp* OpenMaster()
    {
        Trigger(QStringLiteral("mnuclnt"));
        return Open<forms::FrmClientApp>(QStringLiteral("FrmClientApp"));
    }
    static void Type(ClientMaster* m, const char* column, const QString& text)
    {
        QLineEdit* box = m->FieldBox(QString::fromLatin1(column));
        ASSERT_NE(box, nullptr) << column;
        box->setText(text);
    }
};

TEST_F(ClientMasterWindow, FillsTheWindowAndConnects)
{
    shell::ObjConnection().execute(QStringLiteral("drop table listfill"));
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->windowTitle(), QStringLiteral("Client Master"));
    ClientMaster* m = app->ClientMaster1();
    EXPECT_EQ(m->objectName(), QStringLiteral("ClientMaster1"));
    EXPECT_TRUE(m->IsConnected());
    EXPECT_EQ(m->DataPath(), shell::DataPath);
    EXPECT_EQ(m->geometry(), app->contentsRect());
    app->resize(app->width() - 50, app->height() - 40);
    EXPECT_EQ(m->geometry(), QRect(QPoint(0, 0), app->contentsRect().size()));
    EXPECT_EQ(m->BackColor(), platform::ToOle(app->palette().color(QPalette::Window)));
    // The missing table was made again.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listfill")), QStringLiteral("0"));
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Every access key of the window belongs to one control: Alt+S is Save and
// Alt+N is New, not a label's box that shares the letter.
TEST_F(ClientMasterWindow, EachAccessKeyIsItsOwn)
{
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    QMap<QChar, QStringList> owners;
    auto keyOf = [](const QString& text) {
        const qsizetype at = text.indexOf(u'&');
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toUpper() : QChar();
    };
    for (QLabel* l : m->findChildren<QLabel*>())
        if (!keyOf(l->text()).isNull()) owners[keyOf(l->text())] << l->text();
    for (QPushButton* b : m->findChildren<QPushButton*>())
        if (!keyOf(b->text()).isNull()) owners[keyOf(b->text())] << b->text();
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << "Alt+" << QString(it.key()).toStdString() << ": "
                                        << it.value().join(", ").toStdString();

}

TEST_F(ClientMasterWindow, ClientSavedHereIsListedDecodedByTheClientList)
{
    AddStatus(QStringLiteral("03"), QStringLiteral("Firm"));
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    Type(m, "cCodeNo", QStringLiteral("F1"));
    Type(m, "cName", QStringLiteral("J\u00F6rg"));
    Type(m, "clastname", QStringLiteral("D'Souza"));
    Type(m, "cPAN", QStringLiteral("AAAPL1234C"));
    Type(m, "cCity", QStringLiteral("Goa"));
    Type(m, "cSex", QStringLiteral("M"));
    m->StatusBox()->setCurrentIndex(m->StatusBox()->findData(QStringLiteral("03")));
    QTest::mouseClick(m->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_TRUE(dialogs.boxes.empty());
    // Stored encoded, plain columns plain, empty values empty.
    auto rs = shell::ObjConnection().execute(QStringLiteral("select cName, cPAN, cSex, cStatus, cmidname from listemp"));
    ASSERT_FALSE(rs.eof());
    EXPECT_TRUE(rs.field(0).value().toByteArray().endsWith('a'));
    EXPECT_FALSE(rs.field(1).value().toByteArray().contains("AAAPL"));
    EXPECT_EQ(rs.field(2).text(), QStringLiteral("M"));
    EXPECT_EQ(rs.field(3).text(), QStringLiteral("03"));
    EXPECT_EQ(rs.field(4).value().toByteArray(), QByteArray());
    EXPECT_EQ(m->ClientGrid()->TextMatrix(1, 1), QStringLiteral("J\u00F6rg D'Souza"));

    // Edit: the same row is updated.
    Type(m, "cmidname", QStringLiteral("K"));
    EXPECT_TRUE(m->SaveClient());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("1"));

    shell::UnloadAllChildForms(w->MdiArea());
    Settle();
    Trigger(QStringLiteral("mnufilled"));
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(Column(0), QStringList{"F1"});
    EXPECT_EQ(Column(1), QStringList{QStringLiteral("J\u00F6rg K D'Souza")});
    EXPECT_EQ(Column(2), QStringList{"Firm"});
    EXPECT_EQ(Column(4), QStringList{"AAAPL1234C"});
    List()->txtEmpName()->setText(QStringLiteral("J\u00F6rg K D'"));
    EXPECT_EQ(Column(0), QStringList{"F1"});
}

TEST_F(ClientMasterWindow, LoadsAndDeletesAClient)
{
    AddClient(QStringLiteral("L1"), QStringLiteral("Lata"), QString(), QStringLiteral("Iyer"), QStringLiteral("07"),
              {QStringLiteral("cEmail"), QStringLiteral("lata@example.in")});
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    ASSERT_EQ(m->ClientGrid()->Rows(), 2);
    m->ClientGrid()->SetRow(1);
    EXPECT_EQ(m->FieldBox(QStringLiteral("cName"))->text(), QStringLiteral("Lata"));
    EXPECT_EQ(m->FieldBox(QStringLiteral("cEmail"))->text(), QStringLiteral("lata@example.in"));
    EXPECT_EQ(m->StatusBox()->currentText(), QStringLiteral("07"));
    EXPECT_TRUE(m->FieldBox(QStringLiteral("cCodeNo"))->isReadOnly());

    dialogs.answers.push_back(platform::vbNo);
    EXPECT_FALSE(m->DeleteClient());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("1"));
    dialogs.answers.push_back(platform::vbYes);
    EXPECT_TRUE(m->DeleteClient());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("0"));
    EXPECT_EQ(m->ClientGrid()->Rows(), 1);
}

TEST_F(ClientMasterWindow, RefusesCodesThatCannotNameAFolder)
{
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    // Only what cannot be one folder name inside the data folder is refused, and
    // the message says what that is.
    for (const char* code : {"", "a/b", "..", ".", "a\\b", "../x", "a\tb", "x\x01y", "a\nb"}) {
        SCOPED_TRACE(code);
        dialogs.boxes.clear();
        Type(m, "cCodeNo", QString::fromLatin1(code));
        Type(m, "cName", QStringLiteral("Name"));
        EXPECT_FALSE(m->SaveClient());
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt,
                  "Please enter a client code that can be a folder name: it must not be empty, \".\" or \"..\", nor "
                  "hold \\, / or control characters.");
    }
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("0"));
    int saved = 0;
    for (const char* code : {"C'02%_", "A,B", "x'y", "R&D (2026)"}) {
        SCOPED_TRACE(code);
        dialogs.boxes.clear();
        Type(m, "cCodeNo", QString::fromLatin1(code));
        Type(m, "cName", QStringLiteral("Name"));
        EXPECT_TRUE(m->SaveClient());
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QString::number(++saved));
        m->NewClient();
    }
    shell::ObjConnection().execute(QStringLiteral("delete from listemp"));
    dialogs.boxes.clear();
    Type(m, "cCodeNo", QStringLiteral("N1"));
    Type(m, "cName", QString());
    EXPECT_FALSE(m->SaveClient());
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("0"));
}

TEST_F(ClientMasterWindow, CloseRequestClosesTheWindow)
{
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    QTest::mouseClick(app->ClientMaster1()->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(IsOpen(QStringLiteral("FrmClientApp")));
}

TEST_F(ClientMasterWindow, AFailedConnectionIsShown)
{
    shell::DatabaseName = QStringLiteral("no_such_database_here");
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->ClientMaster1()->IsConnected());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbCritical);
}
