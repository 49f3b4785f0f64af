#include "grids/FrmColumnSetting.h"
#include "grids/Frmfind.h"
#include "platform/grid/FlexGrid.h"
#include "support/FakeDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::grid;
using grids::FrmColumnSetting;
using grids::Frmfind;

namespace {

template <typename T> T* child(QWidget& w, const char* name) { return w.findChild<T*>(QString::fromLatin1(name)); }

// A shown grid of clients: header row 0, column 0 the codes.
struct Clients {
    FlexGrid g;
    Clients(int rows = 5)
    {
        g.SetRows(rows);
        g.SetCols(3);
        g.SetFixedRows(1);
        g.SetFixedCols(0);
        g.SetTextMatrix(0, 0, QStringLiteral("Code"));
        g.SetTextMatrix(0, 1, QStringLiteral("Name"));
        g.SetTextMatrix(0, 2, QStringLiteral("Status"));
        g.resize(400, 300);
        g.show();
    }
};

struct FindFixture {
    Frmfind dlg;
    FakeDialogs boxes;
    void search(const QString& text, bool matchCase = false, bool up = false)
    {
        child<QLineEdit>(dlg, "txtfindstr")->setText(text);
        child<QCheckBox>(dlg, "chkmatchcase")->setChecked(matchCase);
        (up ? child<QRadioButton>(dlg, "optup") : child<QRadioButton>(dlg, "optdown"))->setChecked(true);
        dlg.cmdfind_Click();
    }
};

TEST(Frmfind, MadeWithItsTexts)
{
    Frmfind dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Find"));
    EXPECT_TRUE(child<QPushButton>(dlg, "cmdfind")->isDefault());
    EXPECT_TRUE(child<QPushButton>(dlg, "cmdfind")->isEnabled()) << "before anything is typed";
    EXPECT_TRUE(child<QRadioButton>(dlg, "optdown")->isChecked());
    EXPECT_EQ(child<QRadioButton>(dlg, "optup")->text(), QStringLiteral("&Up"));
    EXPECT_EQ(child<QCheckBox>(dlg, "chkmatchcase")->text(), QStringLiteral("Match &Case"));
    child<QLineEdit>(dlg, "txtfindstr")->setText(QStringLiteral("x"));
    child<QLineEdit>(dlg, "txtfindstr")->clear();
    EXPECT_FALSE(child<QPushButton>(dlg, "cmdfind")->isEnabled());
}

TEST(Frmfind, MatchCaseSelectsTheMatchInTheEditor)
{
    Clients c;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c.g));
    c.g.SetTextMatrix(2, 1, QStringLiteral("ab Ab"));
    struct Case {
        bool matchCase;
        int start;
    } cases[] = {{true, 3}, {false, 0}};
    for (const Case& k : cases) {
        FindFixture f;
        c.g.Select(1, 0);
        f.dlg.FrmFindDialogShow(&c.g);
        f.search(QStringLiteral("Ab"), k.matchCase);
        EXPECT_EQ(c.g.Row(), 2);
        EXPECT_EQ(c.g.Col(), 1);
        ASSERT_TRUE(c.g.IsEditing());
        EXPECT_EQ(c.g.EditSelStart(), k.start) << k.matchCase;
        EXPECT_EQ(c.g.EditSelLength(), 2);
        EXPECT_EQ(f.dlg.FindRow(), 2);
        EXPECT_EQ(f.dlg.FindCol(), 2);
        EXPECT_TRUE(f.boxes.boxes.empty());
    }
}

TEST(Frmfind, NextGoesOnAfterTheMatchAndSkipsHiddenColumns)
{
    Clients c(6);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c.g));
    c.g.SetTextMatrix(1, 2, QStringLiteral("Paid"));   // last column of row 1
    c.g.SetTextMatrix(3, 1, QStringLiteral("paid up"));
    c.g.SetTextMatrix(4, 0, QStringLiteral("PAID"));
    c.g.SetColHidden(0, true);
    FindFixture f;
    c.g.Select(1, 0);
    f.dlg.FrmFindDialogShow(&c.g);
    f.search(QStringLiteral("paid"));
    EXPECT_EQ(std::pair(c.g.Row(), c.g.Col()), std::pair(1, 2));
    f.dlg.cmdfind_Click();
    EXPECT_EQ(std::pair(c.g.Row(), c.g.Col()), std::pair(3, 1)) << "on after the last column, then the next rows";
    EXPECT_TRUE(f.boxes.boxes.empty());
    f.dlg.cmdfind_Click();
    EXPECT_EQ(std::pair(c.g.Row(), c.g.Col()), std::pair(3, 1)) << "row 4's match is in a hidden column";
    EXPECT_EQ(f.boxes.prompts(), QStringList{QStringLiteral("Can not find \"paid\"")});
}

TEST(Frmfind, NoMatchSaysSoAndOneRowAtTheEnds)
{
    Clients c(4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c.g));
    c.g.SetTextMatrix(1, 1, QStringLiteral("Mehta"));
    c.g.SetTextMatrix(3, 1, QStringLiteral("Shah"));
    {
        FindFixture f;
        c.g.Select(3, 0);
        f.dlg.FrmFindDialogShow(&c.g);
        f.search(QStringLiteral("Mehta"));  // downwards from the last row
        ASSERT_EQ(f.boxes.boxes.size(), 1u);
        EXPECT_EQ(f.boxes.boxes[0].prompt, QStringLiteral("Can not find \"Mehta\""));
        EXPECT_EQ(f.boxes.boxes[0].icon(), platform::vbInformation);
        EXPECT_EQ(c.g.Row(), 3) << "nothing changes in the grid";
        EXPECT_EQ(f.dlg.FindCol(), 0);
        f.search(QStringLiteral("Mehta"), false, true);  // upwards finds it
        EXPECT_EQ(c.g.Row(), 1);
    }
    {
        FindFixture f;
        c.g.Select(0, 0);
        f.dlg.FrmFindDialogShow(&c.g);
        f.search(QStringLiteral("Shah"), false, true);  // upwards from row 0
        EXPECT_EQ(f.boxes.boxes.size(), 1u);
        f.search(QStringLiteral("Code"), false, true);
        EXPECT_EQ(std::pair(c.g.Row(), c.g.Col()), std::pair(0, 0)) << "fixed rows are searched too";
    }
}

QStringList listed(FrmColumnSetting& d)
{
    QStringList out;
    for (int i = 0; i < d.List()->count(); ++i) {
        const QListWidgetItem* it = d.List()->item(i);
        out << it->text() + (it->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"));
    }
    return out;
}

TEST(FrmColumnSetting, ListsShownAndMarkedColumnsAndAppliesTicks)
{
    FlexGrid g;
    g.SetRows(4);
    g.SetCols(5);
    g.SetFixedRows(2);
    const QStringList heads = {"Code", "Name", "PAN", "Secret", "Amount"};
    for (int c = 0; c < 5; ++c) {
        g.SetTextMatrix(0, c, QStringLiteral("top"));
        g.SetTextMatrix(1, c, heads[c]);
    }
    g.SetColHidden(3, true);  // hidden by the host: never listed
    g.SetColWidth(2, 0);      // no width: never listed
    FrmColumnSetting d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Column Settings"));
    d.FrmShowColumnSetting(&g);
    EXPECT_EQ(listed(d), (QStringList{"Code+", "Name+", "Amount+"})) << "the texts of header row 1";
    EXPECT_EQ(d.List()->currentRow(), 0);

    d.List()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(g.ColHidden(1));
    EXPECT_EQ(g.Cell(flexcpData, 1, 1).toString(), QStringLiteral("Hide")) << "the mark stands in row 1";
    EXPECT_EQ(g.Cell(flexcpData, 0, 1).toString(), QString());

    // Opened again: the column is listed, clear; the host's hidden column still is not.
    FrmColumnSetting again;
    again.FrmShowColumnSetting(&g);
    EXPECT_EQ(listed(again), (QStringList{"Code+", "Name-", "Amount+"}));
    again.cmdinvert_Click();
    EXPECT_EQ(listed(again), (QStringList{"Code-", "Name+", "Amount-"}));
    EXPECT_TRUE(g.ColHidden(0));
    EXPECT_FALSE(g.ColHidden(1));
    EXPECT_EQ(g.Cell(flexcpData, 1, 1).toString(), QString()) << "ticking removes the mark";
    again.cmdselect_Click();
    EXPECT_EQ(listed(again), (QStringList{"Code+", "Name+", "Amount+"}));
    for (int c : {0, 1, 4}) EXPECT_FALSE(g.ColHidden(c)) << c;
    EXPECT_TRUE(g.ColHidden(3)) << "Select does not show a column the host hid";
}

}  // namespace

namespace {

// Both dialogs ask for neither minimise nor maximise, are of fixed size, and
// come back at once when a window manager minimises them all the same.
TEST(GridDialogs, NeitherMinimisedNorMaximised)
{
    Frmfind find;
    FrmColumnSetting columns;
    for (QDialog* d : {static_cast<QDialog*>(&find), static_cast<QDialog*>(&columns)}) {
        SCOPED_TRACE(d->windowTitle().toStdString());
        const Qt::WindowFlags flags = d->windowFlags();
        EXPECT_EQ(d->windowType(), Qt::Dialog);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        d->showMinimized();
        EXPECT_TRUE(QTest::qWaitFor([d] { return !d->isMinimized(); }, 2000));
        EXPECT_TRUE(d->isVisible());
        d->close();
    }
}

}  // namespace
