/*
 * Opens the reminder report inside the main window on a test database and reads back what the user
 * would see. The tests put client and note rows in through the shared connection, call
 * OpenReminderReport, then check the grid, the rich text viewer and the close button. The fixture
 * needs the tables, the program name and the folders in place before the report opens. Message
 * boxes go to a recorder, so a test can check both that one appeared and that none did.
 */
#include "controls/cmd.h"
#include "grids/QorGrid.h"
#include "platform/client/ClientTables.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Locations.h"
#include "platform/richtext/RichTextBox.h"
#include "reminders/FrmYavReminderList.h"
#include "shell/ClientFields.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "startup/StartupSteps.h"
#include "support/FakeDialogs.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo through the namespace of the argument's type, so the overloads sit in
// Qt's own namespace when Qt is built with one. Without them a failed comparison would not print
// readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" / ")).toStdString(); }
QT_END_NAMESPACE

class Report : public DbTest {
protected:
    // As a member it is constructed before SetUp and destroyed after TearDown, so it also covers
    // boxes raised while the window opens or closes.
    FakeDialogs dialogs;
    // Borrowed from the shell; not to be used after TearDown has released the window.
    shell::MDIMain* main = nullptr;

    void SetUp() override
    {
        DbTest::SetUp();
        startup::EnsureReminderPadTable();
        platform::client::CreateClientTables(shell::ObjConnection());
        // The report lists the notes stored under this name in the third column of TblYavPAD; a
        // note of OtherProgram must stay out.
        platform::Locations::SetExeName(QStringLiteral("YavForm"));
        shell::DataPath = env->path(QStringLiteral("data/Yav Data"));
        QDir().mkpath(shell::DataPath);
        shell::SettingsFolder = env->path(QStringLiteral("settings"));
        main = &shell::MainWindow();
        main->resize(1000, 700);
        main->show();
    }
    void TearDown() override
    {
        shell::ReleaseMainWindow();
        DbTest::TearDown();
    }
    // A client as the client master writes it: encoded names, empty ones empty.
    void AddClient(const QString& code, const QString& first, const QString& mid, const QString& last)
    {
        QStringList exprs{QStringLiteral("?")};
        QVariantList vals{code};
        for (const QString& v : {first, mid, last}) {
            QString q = QStringLiteral("?");
            // The encoding is SQL wrapped around the placeholder, so the name itself is still
            // bound as a parameter. For Mona, empty, Shah only the first and last are wrapped.
            // Expressions and values grow together, which keeps each value at its own placeholder.
            exprs << (v.isEmpty() ? q : shell::EncodeFieldExpr(q, QStringLiteral("False")));
            vals << v;
        }
        shell::ObjConnection().execute(
            QStringLiteral("insert into listemp (cCodeNo,cName,cmidname,clastname) values (%1)").arg(exprs.join(u',')),
            vals);
    }
    void AddNote(const QString& code, const QString& program, const QByteArray& rtf)
    {
        // There is no column list, so the order counts: client code, rich text, program name.
        shell::ObjConnection().execute(QStringLiteral("insert into TblYavPAD values(?,?,?)"),
                                {code, QString::fromLatin1(rtf), program});
    }
    QStringList Column(reminders::FrmYavReminderList* r, int col)
    {
        QStringList out;
        // Row 0 holds the headings, so the data starts at row 1.
        for (int i = 1; i < r->vsGrid()->Rows(); ++i) out << r->vsGrid()->TextMatrix(i, col);
        return out;
    }
};

TEST_F(Report, ListsThisProgramsNotesWithNumbersNamesAndPlainText)
{
    AddClient("A1", "Ravi", "Kumar", "Rao");
    AddClient("B2", "Mona", "", "Shah");
    AddNote("A1", "YavForm",
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Call\\b0  about the audit\\par\\i Second\\i0  paragraph\\par "
            "Third\\par}");
    AddNote("ZZ", "YavForm", "{\\rtf1 Client gone\\par}");
    AddNote("A1", "OtherProgram", "{\\rtf1 Not ours\\par}");
    AddNote("B2", "YavForm", "{\\rtf1\\ansi Caf\\'e9\\par}");

    reminders::FrmYavReminderList* r = reminders::OpenReminderReport();
    // Turns null when the form is destroyed, which lets the last check see the deletion without
    // touching a dead pointer.
    QPointer<reminders::FrmYavReminderList> alive(r);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Yav Reminder Report"));
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(r->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(r->vsGrid(), r->QorGrid1()->FlexGrid());
    EXPECT_FALSE(r->vsGrid()->AllowBigSelection());

    platform::grid::FlexGrid* g = r->vsGrid();
    // One heading row and the three notes of YavForm.
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_TRUE(g->ColHidden(0));
    EXPECT_TRUE(g->ColHidden(1));
    EXPECT_FALSE(g->ColHidden(2));
    EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("S.No"));
    EXPECT_EQ(g->TextMatrix(0, 3), QStringLiteral("Name"));
    EXPECT_EQ(g->TextMatrix(0, 4), QStringLiteral("Reminder"));
    EXPECT_EQ(Column(r, 2), QStringList({"1.", "2.", "3."}));
    // Server order; a client missing from the master has no name; an empty
    // middle name leaves two blanks.
    EXPECT_EQ(Column(r, 3), QStringList({"Ravi Kumar Rao", "", "Mona  Shah"}));
    // A paragraph mark becomes a line break, except that the last one leaves no empty line at the
    // end.
    EXPECT_EQ(Column(r, 4), QStringList({"Call about the audit\nSecond paragraph\nThird", "Client gone",
                                         QString::fromUtf8("Caf\xc3\xa9")}));
    // The first note is shown as rich text; a row change shows another.
    EXPECT_EQ(r->RText()->Text(), QStringLiteral("Call about the audit\nSecond paragraph\nThird"));
    r->RText()->selectAll();
    // An invalid value means a mixed selection: "Call" is bold and the rest is not, so the
    // formatting was loaded and not just the text.
    EXPECT_FALSE(r->RText()->SelBold().isValid());
    g->SetRow(3);
    EXPECT_EQ(r->RText()->Text(), QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_TRUE(dialogs.boxes.empty());
    QString artifacts = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    if (!artifacts.isEmpty() && QDir().mkpath(artifacts)) main->grab().save(artifacts + "/reminder-report.png");

    r->cmdClose_Click();
    // No event loop runs here, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(Report, TheViewerAndTheCloseButtonFollowTheWindowsSize)
{
    reminders::FrmYavReminderList* r = reminders::OpenReminderReport();
    EXPECT_EQ(r->vsGrid()->Rows(), 1);
    EXPECT_TRUE(r->RText()->Text().isEmpty());
    EXPECT_EQ(r->cmdClose()->Caption(), QStringLiteral("&Close"));
    EXPECT_EQ(r->cmdClose()->ButtonType(), 3);
    EXPECT_EQ(r->cmdClose()->BackColor(), 14215660u);
    r->parentWidget()->showNormal();
    r->resize(900, 600);
    const int w = r->width(), h = r->height();
    // Layout rules are in twips, 15 to the pixel. A width of 900 is 13500 twips: the viewer starts
    // at 10125, pixel 675, and is 3375 - 150 = 3225 wide, 215 pixels.
    auto tw = [](int p) { return p * 15; };
    auto px = [](double t) { return int(t) / 15; };
    EXPECT_EQ(r->RText()->x(), px(0.75 * tw(w)));
    EXPECT_EQ(r->RText()->y(), px(75));
    EXPECT_EQ(r->RText()->width(), px(int(0.25 * tw(w)) - 150));
    EXPECT_EQ(r->RText()->height(), px(tw(h) - 650));
    EXPECT_EQ(r->cmdClose()->x(), px(tw(w) - tw(r->cmdClose()->width()) - 150));
    EXPECT_EQ(r->cmdClose()->y(), px(tw(h) - tw(r->cmdClose()->height()) - 50));
    EXPECT_LE(r->QorGrid1()->geometry().right(), r->RText()->x());
    // Too small for the rules: the steps are skipped, nothing breaks.
    r->resize(20, 20);
    // At 20 pixels the rule would give 75 - 150 twips, a negative width, so the viewer keeps the
    // one it had at 900.
    EXPECT_EQ(r->RText()->width(), px(int(0.25 * tw(900)) - 150));
}

TEST_F(Report, AFailingQueryIsReportedNotShownAsAnEmptyList)
{
    shell::ObjConnection().execute(QStringLiteral("drop table TblYavPAD"));
    reminders::FrmYavReminderList* r = reminders::OpenReminderReport();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // Case is ignored because the server may report the table name in another case than the
    // statement used.
    EXPECT_TRUE(dialogs.boxes[0].prompt.contains("tblyavpad", Qt::CaseInsensitive)) << dialogs.boxes[0].prompt.toStdString();
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbCritical);
    EXPECT_NE(r, nullptr);
}
