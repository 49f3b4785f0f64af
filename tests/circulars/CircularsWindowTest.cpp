/*
 * Opens the circulars window by menu command, works its controls and compares the list with counts
 * queried straight from FM_circ, so the expected numbers follow the data. Tests of filters and
 * totals load the sample set before the command; the others insert a row or two, or leave the
 * table empty. The year, date and heading boxes keep their values between steps of one test, so
 * many expectations depend on what an earlier step left in them.
 */
#include "CircularsFixture.h"

#include "circulars/SmartBar.h"
#include "controls/TextBoxes.h"
#include "controls/b8SideTab.h"
#include "controls/cmd.h"
#include "platform/ui/Colors.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeView>

using circulars::frmCirculars;
using circulars::ListView;

namespace {

// The list's dates, rebuilt as yyyy/mm/dd.
QStringList SortableDates(const ListView* list)
{
    // Puts the year first so that plain text order is date order: "11/04/2017" becomes
    // "2017/04/11".
    QStringList out;
    for (int r = 0; r < list->Count(); ++r) {
        const QString d = list->SubItem(r, 1);
        out << d.mid(6, 4) + u'/' + d.mid(3, 2) + u'/' + d.mid(0, 2);
    }
    return out;
}

// Takes dd/mm/yyyy, or an empty text for an open end of the range. The filter tests follow it with
// Go or a change of year, which is what applies the dates to the list.
void SetDate(controls::DateCtl* box, const QString& text) { box->SetText(text); }

}  // namespace

TEST_F(CircularsTest, CircularsCommandOpensOnTheNewestYearOfCirculars)
{
    // Has to come before the command: the years, the update label and the first fill are checked
    // without any further reload.
    UseSampleSet();
    frmCirculars* w = RunCommand(QStringLiteral("mnucirc"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->FormLoaded());
    EXPECT_EQ(w->CurrentDocType(), "C");
    EXPECT_EQ(w->windowTitle(), "Circulars");
    EXPECT_TRUE(main->MdiArea()->subWindowList().front()->isMaximized());
    // The splitter keeps its design place once the window fills the main window.
    EXPECT_EQ(w->imgSplitter()->x(), platform::TwipsToPixelsX(3270));
    EXPECT_EQ(w->Picture1()->width(), platform::TwipsToPixelsX(3270));
    // The list begins 40 twips to the right of the splitter's position; the same gap returns in
    // the splitter test.
    EXPECT_EQ(w->ListView1()->x(), platform::TwipsToPixelsX(3270 + 40));
    EXPECT_EQ(w->Combo1()->currentText(), "CIRCULAR");
    EXPECT_TRUE(w->lblupdation()->isVisible());
    // The date is that of the newest circular, 11/04/2017, which is also checked below as the last
    // row of the list.
    EXPECT_EQ(w->lblupdation()->text(), "Circular Updated upto 11-Apr-2017");
    EXPECT_EQ(w->cmdDisplayAll()->Caption(), "Display all Circulars");

    // "#ALL", then the years newest first; the newest is selected.
    QStringList years;
    for (int i = 0; i < w->CmbYear()->count(); ++i) years << w->CmbYear()->itemText(i);
    EXPECT_EQ(years.value(0), "#ALL");
    EXPECT_EQ(years.value(1), "2017");
    // Leaves out "#ALL" at index 0. The rest are four-digit texts, so sorting them as text sorts
    // them as numbers.
    QStringList sorted = years.mid(1);
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    EXPECT_EQ(years.mid(1), sorted);
    // CirDate is text in the form dd/mm/yyyy, so its last four characters are the year. The 1
    // taken off is the "#ALL" entry.
    EXPECT_EQ(years.size() - 1, Scalar("select count(distinct right(CirDate,4)) from FM_circ where DocType='C'").toInt());
    EXPECT_EQ(w->CmbYear()->currentIndex(), 1);

    // The list: the circulars of 2017, oldest first, with their values in the hidden columns.
    ListView* list = w->ListView1();
    const int expected = Count("DocType='C' and right(CirDate,4)='2017'");
    // Without this, an empty year would let the count comparison pass on zero rows and last()
    // below would be called on an empty list.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(list->Count(), expected);
    QStringList dates = SortableDates(list);
    QStringList ordered = dates;
    std::sort(ordered.begin(), ordered.end());
    EXPECT_EQ(dates, ordered);
    EXPECT_EQ(ListedPaths().last(), "C-8798");
    EXPECT_EQ(list->SubItem(list->Count() - 1, 1), "11/04/2017");
    // Sub-items count from 0 but columns from 1: sub-item 1 is the date in column 2, sub-item 2
    // the FrmPath in column 3, and sub-item 3 the kind in column 4. Columns 3 and 4 therefore have
    // width 0 and still hold values that can be read.
    EXPECT_EQ(list->SubItem(0, 3), "C");
    EXPECT_EQ(list->ColumnText(1), "Circulars Heading");
    EXPECT_EQ(list->ColumnText(2), "Circulars Date");
    EXPECT_EQ(list->ColumnWidth(3), 0);
    EXPECT_EQ(list->ColumnWidth(4), 0);
    EXPECT_EQ(list->CurrentView(), ListView::lvwReport);
    EXPECT_EQ(Label5Text(), QString::number(expected) + " file(s) found");
    // The controls are found by object name, so each must keep the name listed here even if its
    // accessor is renamed.
    for (const char* name : {"b8SideTab1", "b8SideTab2", "Picture1", "Combo1", "CmbYear", "txtContain", "fromdt", "todt",
                             "cmdGoDateFilter", "txtSearch", "cmdSearch", "cmdDisplayAll", "SmartCombo", "lblupdation",
                             "PB", "PB_lbl", "cmdExit", "Picture2", "Label5", "imgSplitter", "picSplitter", "ListView1"})
        EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(CircularsTest, NotificationCommandShowsTheNotificationsOfTheNewestYear)
{
    UseSampleSet();
    frmCirculars* w = RunCommand(QStringLiteral("mnunotif"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Combo1()->currentText(), "NOTIFICATION");
    EXPECT_EQ(w->CurrentDocType(), "N");
    EXPECT_EQ(w->lblupdation()->text(), "Notification Updated upto 05-Apr-2017");
    EXPECT_EQ(w->cmdDisplayAll()->Caption(), "Display all Notification");
    EXPECT_EQ(w->CmbYear()->currentText(), "2017");
    EXPECT_EQ(w->ListView1()->Count(), Count("DocType='N' and right(CirDate,4)='2017'"));
    EXPECT_EQ(w->ListView1()->ColumnText(1), "Notification Heading");
    EXPECT_EQ(w->ListView1()->ColumnText(2), "Notification Date");
    EXPECT_TRUE(ListedPaths().contains("N-9198"));
    // Only one window: the command closed the circulars window it found.
    RunCommand(QStringLiteral("mnucirc"));
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(Window()->Combo1()->currentText(), "CIRCULAR");
    // The toolbar's buttons 6 and 5 do the same.
    for (int button : {6, 5}) {
        // The window shows circulars at this point, so pressing 6 before 5 makes each press change
        // the kind. In the opposite order the first press would prove nothing.
        QAction* a = main->Toolbar1()->findChild<QAction*>(QStringLiteral("Toolbar1Button%1").arg(button));
        ASSERT_NE(a, nullptr) << button;
        a->trigger();
        EXPECT_EQ(main->MdiArea()->subWindowList().size(), 1);
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(Window()->Combo1()->currentText(), button == 6 ? "NOTIFICATION" : "CIRCULAR");
    }
}

TEST_F(CircularsTest, DateRangeAndYearFilters)
{
    UseSampleSet();
    frmCirculars* w = RunCommand(QStringLiteral("mnucirc"));
    ASSERT_NE(w, nullptr);
    const QString date = "str_to_date(CirDate, '%d/%m/%Y')";
    // The year narrows the date range and does not replace it. With 2016 and 01/01/2010 to
    // 30/06/2016, the rows from 2016-01-01 to 2016-06-30 remain; with 2016 and a range ending in
    // 2012, none do. The where text "0" is a false condition in SQL, so it counts no rows.
    struct Case {
        const char* year;  // the year combo's entry
        const char* from;
        const char* to;
        QString where;
    } cases[] = {
        {"#ALL", "01/03/2016", "", "DocType='C' and " + date + " >= '2016-03-01'"},
        {"#ALL", "", "15/06/1999", "DocType='C' and " + date + " <= '1999-06-15'"},
        {"#ALL", "02/12/2015", "11/04/2017", "DocType='C' and " + date + " between '2015-12-02' and '2017-04-11'"},
        {"2016", "01/01/2010", "30/06/2016", "DocType='C' and " + date + " between '2016-01-01' and '2016-06-30'"},
        {"2016", "01/01/2010", "31/12/2012", "0"},   // a range outside the year
        {"#ALL", "11/04/2017", "02/12/2015", "0"},   // From later than To
        {"#ALL", "", "", "DocType='C'"},
    };
    for (const Case& c : cases) {
        SetDate(w->fromdt(), QString::fromLatin1(c.from));
        SetDate(w->todt(), QString::fromLatin1(c.to));
        w->CmbYear()->setCurrentText(QString::fromLatin1(c.year));
        // Go is clicked in every case because several neighbouring cases use the same year, and
        // choosing the entry already selected need not signal a change.
        w->cmdGoDateFilter_Click();
        const int expected = Count(c.where);
        EXPECT_EQ(w->ListView1()->Count(), expected) << c.year << " " << c.from << " " << c.to;
        EXPECT_EQ(Label5Text(), QString::number(expected) + " file(s) found");
    }
    // Both ends are inclusive: the newest circular's own date finds it.
    SetDate(w->fromdt(), "11/04/2017");
    // The year is still "#ALL" from the last case, so these two dates alone decide the result.
    SetDate(w->todt(), "11/04/2017");
    w->cmdGoDateFilter_Click();
    EXPECT_EQ(ListedPaths(), QStringList{"C-8798"});

    // Changing the year applies the boxes' dates.
    SetDate(w->fromdt(), "01/07/2016");
    SetDate(w->todt(), "");
    w->CmbYear()->setCurrentText("2016");
    // No click on Go here. The empty To box leaves the end to the chosen year, hence 2016-12-31 as
    // the upper bound.
    EXPECT_EQ(w->ListView1()->Count(), Count("DocType='C' and " + date + " between '2016-07-01' and '2016-12-31'"));
}

TEST_F(CircularsTest, HeadingFilterDropsTheDateRangeAndGoDropsTheHeading)
{
    UseSampleSet();
    frmCirculars* w = RunCommand(QStringLiteral("mnucirc"));
    ASSERT_NE(w, nullptr);
    w->CmbYear()->setCurrentText("#ALL");
    SetDate(w->fromdt(), "01/01/2017");
    // This is the typographic apostrophe, U+2019, as the published headings have it. The straight
    // one is tried further down and must find nothing.
    const QString employers = QString::fromUtf8("employer’s");
    QTest::keyClicks(w->txtContain(), "EMPLOYER");
    w->txtContain()->setText(employers);
    // Matched without regard to case, across all years, dates not applied.
    const int expected = Scalar("select count(*) from FM_circ where DocType='C' and instr(Cirname, '" + employers + "')").toInt();
    // From is set to 01/01/2017 while this count ignores dates, so the list can match it only if
    // the heading filter drops the range.
    ASSERT_GT(expected, 1);
    EXPECT_EQ(w->ListView1()->Count(), expected);
    EXPECT_TRUE(ListedPaths().contains("C-8736"));  // id 9192, the fixed heading with the apostrophe

    // A straight apostrophe is a character like any other: no heading holds one.
    w->txtContain()->setText("employer's");
    EXPECT_EQ(w->ListView1()->Count(), 0);
    EXPECT_EQ(Label5Text(), "0 file(s) found");
    // The straight apostrophe is also SQL's quote character. A query broken by it would bring up a
    // message box, as a failing query does in the last test, so zero rows without a box means the
    // text was matched as data.
    EXPECT_EQ(dialogs->boxes.size(), 0u);

    // "%" and "_" act as wildcards; an empty text matches every heading of the year.
    w->txtContain()->setText("INCOME-TAX%FINANCIAL__YEAR");
    // Each "_" stands for exactly one character, so two must lie between FINANCIAL and YEAR. The
    // expected pattern has "%" at both ends because the text may sit anywhere in the heading.
    EXPECT_EQ(w->ListView1()->Count(),
              Scalar("select count(*) from FM_circ where DocType='C' and Cirname like '%INCOME-TAX%FINANCIAL__YEAR%'").toInt());
    EXPECT_GT(w->ListView1()->Count(), 0);
    w->txtContain()->setText("");
    // The year box is still at "#ALL", so every heading of the year means the whole kind here.
    EXPECT_EQ(w->ListView1()->Count(), Count("DocType='C'"));

    // Go applies the dates and the year, not the heading text.
    w->txtContain()->setText("no heading holds this");
    EXPECT_EQ(w->ListView1()->Count(), 0);
    w->cmdGoDateFilter_Click();
    // From still holds 01/01/2017, To is empty and the year is "#ALL". The newest circular is from
    // 11/04/2017, so that open range equals the rows of 2017.
    EXPECT_EQ(w->ListView1()->Count(), Count("DocType='C' and right(CirDate,4)='2017'"));
}

TEST_F(CircularsTest, DisplayAllShowsEveryRowOfTheKindAndKeepsTheYear)
{
    UseSampleSet();
    frmCirculars* w = RunCommand(QStringLiteral("mnunotif"));
    ASSERT_NE(w, nullptr);
    SetDate(w->fromdt(), "01/01/2017");
    // The date, this text and the preselected year 2017 would each narrow the list. The full total
    // below shows that the button ignores all three.
    w->txtContain()->setText("Notification");
    QTest::mouseClick(w->cmdDisplayAll(), Qt::LeftButton);
    EXPECT_EQ(w->ListView1()->Count(), circulars::kNotificationTotal);
    EXPECT_EQ(Label5Text(), QString::number(circulars::kNotificationTotal) + " file(s) found");
    // The combo goes on showing 2017 although the list now spans every year; the button changes
    // the rows, not the year box.
    EXPECT_EQ(w->CmbYear()->currentText(), "2017");
}

TEST_F(CircularsTest, AKindWithoutRowsLeavesAllAloneAndAnEmptyList)
{
    shell::ObjConnection().execute("insert into FM_circ values (1, 'Only circular', 'C-1', '05/05/2005', 'C')");
    frmCirculars* w = RunCommand(QStringLiteral("mnunotif"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CmbYear()->count(), 1);
    EXPECT_EQ(w->CmbYear()->itemText(0), "#ALL");
    // The first fill selects the newest year, the entry after "#ALL". With no year to select the
    // combo stays at -1, and the list is empty rather than showing the other kind's row.
    EXPECT_EQ(w->CmbYear()->currentIndex(), -1);
    EXPECT_EQ(w->ListView1()->Count(), 0);
    EXPECT_EQ(Label5Text(), "0 file(s) found");
    // The entry is found without regard to case: "circular" selects "CIRCULAR", and the change of
    // kind refills the list.
    w->Combo1()->setCurrentText("circular");
    EXPECT_EQ(w->Combo1()->currentText(), "CIRCULAR");
    EXPECT_EQ(ListedPaths(), QStringList{"C-1"});
}

TEST_F(CircularsTest, ViewComboSwitchesViewsUntilTheNextFill)
{
    // Two rows are enough, and only the second matches "Sec", so the later heading filter really
    // causes a new fill.
    shell::ObjConnection().execute("insert into FM_circ values (1, 'First', 'C-1', '05/05/2005', 'C'),"
                            " (2, 'Second', 'C-2', '06/05/2005', 'C')");
    frmCirculars* w = RunCommand(QStringLiteral("mnucirc"));
    ASSERT_NE(w, nullptr);
    circulars::BarTool* combo = w->SmartCombo()->ToolAt("COMBO");
    ASSERT_NE(combo, nullptr);
    QStringList captions, keys;
    for (auto& item : combo->SubTools()) {
        captions << item->ToolCaption();
        keys << item->ToolKey();
    }
    EXPECT_EQ(captions, (QStringList{"Detail", "List", "Large Icon"}));
    EXPECT_EQ(keys, (QStringList{"ITEM_01", "ITEM_02", "ITEM_03"}));
    EXPECT_EQ(combo->ToolValue(), "Detail");

    // Detail is the starting value, so it comes last; that way each case is a real change of view.
    struct Case {
        int index;
        ListView::View view;
    } cases[] = {{1, ListView::lvwList}, {2, ListView::lvwIcon}, {0, ListView::lvwReport}};
    for (const Case& c : cases) {
        combo->Combo()->setCurrentIndex(c.index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it itself to stand for the click.
        emit combo->Combo()->activated(c.index);
        EXPECT_EQ(w->ListView1()->CurrentView(), c.view) << c.index;
    }
    EXPECT_FALSE(w->ListView1()->HideColumnHeaders());
    // Setting the tool's value from code has to switch the view too, without the activated signal
    // used above.
    combo->SetToolValue("List");
    EXPECT_EQ(w->ListView1()->CurrentView(), ListView::lvwList);
    // A fill goes back to the report view; the combo keeps its choice.
    w->txtContain()->setText("Sec");
    EXPECT_EQ(w->ListView1()->CurrentView(), ListView::lvwReport);
    // After a fill the combo and the view may disagree: the combo still says List while the list
    // is back in the report view.
    EXPECT_EQ(combo->ToolValue(), "List");
}

TEST_F(CircularsTest, SplitterStopsShortOfTheEdges)
{
    frmCirculars* w = RunCommand(QStringLiteral("mnucirc"));
    ASSERT_NE(w, nullptr);
    // The splitter methods take twips while Qt's geometry is in pixels. Integer division drops the
    // part of a pixel, so expected values are rounded down the same way.
    const int tpp = platform::TwipsPerPixelX();
    const int width = w->width() * tpp;
    // Dragged far past the right edge, then released.
    QTest::mousePress(w->imgSplitter(), Qt::LeftButton, {}, QPoint(1, 5));
    EXPECT_TRUE(w->SplitterMoving());
    EXPECT_TRUE(w->picSplitter()->isVisible());
    w->imgSplitter_MouseMove(float(width * 2));
    // While dragging, the bar stops 10 twips short of the edge. For a width of 16500 twips at 15
    // per pixel, 16490 / 15 gives 1099 pixels, which is 16485 twips.
    EXPECT_EQ(w->picSplitter()->x() * tpp, (width - 10) / tpp * tpp);
    w->imgSplitter_MouseUp();
    EXPECT_FALSE(w->SplitterMoving());
    EXPECT_FALSE(w->picSplitter()->isVisible());
    // On release the limit is 25 twips, not the 10 of the drag: with the same numbers, 16475 / 15
    // gives 1098 pixels.
    EXPECT_EQ(w->Picture1()->width(), (width - 25) / tpp);
    EXPECT_EQ(w->b8SideTab1()->Width(), w->Picture1()->width() * tpp);

    // And past the left edge.
    w->imgSplitter_MouseDown(0);
    w->imgSplitter_MouseMove(float(-width * 2));
    EXPECT_EQ(w->picSplitter()->x(), 10 / tpp);
    float at = -500;
    w->SizeControls(at);
    // The position is passed by reference and comes back limited, so -500 becomes 25 and the
    // caller sees the value actually used.
    EXPECT_EQ(at, 25.0f);
    EXPECT_EQ(w->Picture1()->width(), 25 / tpp);
    EXPECT_EQ(w->ListView1()->x(), (25 + 40) / tpp);
    EXPECT_EQ(w->b8SideTab2()->Left(), w->ListView1()->x() * tpp);

    // A middle position: the list fills the rest, column 1 takes what column 2 leaves.
    at = 4000;
    w->SizeControls(at);
    ListView* list = w->ListView1();
    // At 15 twips per pixel, 4000 becomes 266 pixels or 3990 twips. Adding 140 and taking the sum
    // from a width of 16500 leaves 12370, which rounds down to 824 pixels or 12360 twips.
    EXPECT_EQ(list->WidthTwips(), (width - (4000 / tpp * tpp + 140)) / tpp * tpp);
    // The 400 twips are kept free beside the two columns. The tolerance of one pixel covers
    // rounding of the column widths.
    EXPECT_NEAR(list->ColumnWidth(1), list->WidthTwips() - list->ColumnWidth(2) - 400, tpp);
}

TEST_F(CircularsTest, ANarrowListKeepsItsFirstColumn)
{
    frmCirculars* w = RunCommand(QStringLiteral("mnucirc"));
    ASSERT_NE(w, nullptr);
    ListView* list = w->ListView1();
    // A width set by hand, so that any recalculation by SizeControls would show up in the last
    // check.
    list->SetColumnWidth(1, 3000);
    // Splitter so far right that the list is 1840 twips or narrower.
    float at = float(w->width() * platform::TwipsPerPixelX() - 1000);
    w->SizeControls(at);
    // Confirms the narrow case was reached. The splitter stands 1000 twips from the right edge,
    // and the 140 twips of spacing leave the list well under 1840; in a wider list column 1 would
    // be resized.
    ASSERT_LE(list->WidthTwips(), 1840);
    EXPECT_EQ(list->ColumnWidth(1), 3000);
}

TEST_F(CircularsTest, ExitClosesTheWindowAndEnterInTheWordBoxMovesToGo)
{
    frmCirculars* w = RunCommand(QStringLiteral("mnucirc"));
    ASSERT_NE(w, nullptr);
    // Keyboard focus belongs to the active window, so the main window is activated before the box
    // is given the focus.
    main->activateWindow();
    w->txtSearch()->setFocus();
    QTest::keyClick(w->txtSearch(), Qt::Key_Return);
    EXPECT_TRUE(w->cmdSearch()->hasFocus() || QApplication::focusWidget() == w->cmdSearch());
    QPointer<frmCirculars> guard(w);
    QTest::mouseClick(w->cmdExit(), Qt::LeftButton);
    // Deferred deletes otherwise wait for the event loop, which does not run between these
    // statements. Sending them now lets the closed window leave the list of subwindows before it
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
}

TEST_F(CircularsTest, AFailingListQueryIsShownAndTheWindowGoesOn)
{
    shell::ObjConnection().execute("insert into FM_circ values (1, 'First', 'C-1', '05/05/2005', 'C')");
    frmCirculars* w = RunCommand(QStringLiteral("mnucirc"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(ListedPaths(), QStringList{"C-1"});
    // Takes the table away behind the open window, so the next change of text runs a query that
    // must fail.
    shell::ObjConnection().execute("drop table FM_circ");
    w->txtContain()->setText("Fir");
    // One change of text gives one failed query and one box. It is asserted because the checks
    // below read boxes[0].
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].icon(), platform::vbCritical);
    EXPECT_TRUE(dialogs->boxes[0].prompt.contains("FM_circ", Qt::CaseInsensitive)) << dialogs->boxes[0].prompt.toStdString();
    // An override cursor applies to the whole application, so one left behind by the failed fill
    // would stay after the message is closed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The table is back: the next change fills the list again.
    shell::ObjConnection().execute(circulars::kCreateCircularTable);
    // A different row from the first, so finding C-2 proves a new fill and not rows left from
    // before the failure.
    shell::ObjConnection().execute("insert into FM_circ values (2, 'Firm', 'C-2', '06/05/2005', 'C')");
    // The text must differ from the "Fir" already in the box, because setting an equal text
    // signals no change and would start no query.
    w->txtContain()->setText("Firm");
    EXPECT_EQ(ListedPaths(), QStringList{"C-2"});
}
