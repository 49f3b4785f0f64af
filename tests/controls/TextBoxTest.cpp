/*
 * Tests the number, name and date boxes through key presses and focus changes, and the date and
 * highlight routines they share by direct calls. Form puts the box under test between two plain
 * fields, so entering and leaving run its focus code and a test can see where Enter and Backspace
 * send the focus. Dates and names are tidied only when the box is left, so those tests leave it
 * before reading the result. FixedYear pins the current year, on which the reading of short years
 * depends.
 */
#include "Helpers.h"
#include "controls/HighlightAndDate.h"
#include "controls/TextBoxes.h"

#include <QLineEdit>

using namespace controls;

namespace {

// A window with a plain field before and after the box under test.
template <class Box>
struct Form {
    ActiveWindow w;
    QLineEdit* before;
    Box* box;
    QLineEdit* after;
    Form()
    {
        // Qt's tab order follows the order of creation, so making the three in this sequence puts
        // the box between its neighbours. The window is their parent and deletes them.
        before = new QLineEdit(&w.window);
        before->setGeometry(10, 10, 100, 20);
        box = new Box(&w.window);
        box->setGeometry(10, 40, 100, 20);
        after = new QLineEdit(&w.window);
        after->setGeometry(10, 70, 100, 20);
        w.show();
    }
    QLineEdit* edit() { return box->Text1(); }
    // Events still waiting are handled before the test goes on, so it sees the box after its focus
    // code has run.
    void enter() { edit()->setFocus(); QApplication::processEvents(); }
    void leave() { after->setFocus(); QApplication::processEvents(); }
};

struct FixedYear {
    explicit FixedYear(int year) { SetCurrentYearSource([year] { return year; }); }
    // An empty source ends the fixed year, so that it does not carry over into later tests.
    ~FixedYear() { SetCurrentYearSource({}); }
};

// ---- shared routines --------------------------------------------------------

TEST(HighlightAndDate, HighlightAndUnhighlight)
{
    QLineEdit box("some text");
    // The box starts bold, so the last check proves that the two calls leave it plain.
    QFont bold = box.font();
    bold.setBold(true);
    box.setFont(bold);
    HighlightInput(&box);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 255, 192));
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(64, 0, 0));
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), "some text");
    UnhighlightInput(&box);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_FALSE(box.font().bold());
}

struct DateCase {
    const char* typed;
    const char* becomes;
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << '"' << c.typed << "\" -> \"" << c.becomes << '"'; }

// Dots and dashes count as separators, and a lone "5/6" gets the year 2000. In 5/25/2023 the 25
// cannot be a month, so day and month change places. A day that does not exist, such as 31/4, or a
// month name empties the box. A valid time is cut off.
const DateCase kDates[] = {
    {"5.6.23", "05/06/2023"},     {"5-6-99", "05/06/1999"},   {"25/12/50", "25/12/1950"}, {"1/2/49", "01/02/2049"},
    {"5/6/7", "05/06/2007"},      {"5/6/123", "05/06/2023"},  {"5/25/2023", "25/05/2023"}, {"31/4/2023", ""},
    {"13/13/2023", ""},           {"5/6", "05/06/2000"},      {"5-Jun-2023", ""},          {"5/6/2023 10:30", "05/06/2023"},
};

class DateTable : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTable, LeavingTheBoxNormalisesTheDate)
{
    // Declared before the form, so the year stays fixed until the form is gone.
    FixedYear year(2026);
    Form<DateCtl> f;
    f.enter();
    QTest::keyClicks(f.edit(), QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(f.edit()->text(), QString::fromUtf8(GetParam().typed)) << "DateCtl refuses no key";
    f.leave();
    EXPECT_EQ(f.box->Text(), QString::fromUtf8(GetParam().becomes)) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(Part, DateTable, ::testing::ValuesIn(kDates));

struct YearCase {
    int currentYear;
    const char* typed;
    const char* becomes;
};

void PrintTo(const YearCase& c, std::ostream* os) { *os << c.currentYear << ": \"" << c.typed << '"'; }

class YearWidening : public ::testing::TestWithParam<YearCase> {};

TEST_P(YearWidening, FollowsTheCurrentCentury)
{
    FixedYear year(GetParam().currentYear);
    // Calls the routine without a box, so only the year source and the text decide the result.
    EXPECT_EQ(NormalizeDate(QString::fromUtf8(GetParam().typed), "DD/MM/YYYY"), QString::fromUtf8(GetParam().becomes));
}

// The year 123 becomes 1923 in 1998 but 2023 in 2026: its last two digits follow the current
// century. 29/2 passes in 2024, a leap year, and is refused in 2023. An impossible time, 25:00,
// refuses the whole text although the date is good, and so does a year of five digits.
INSTANTIATE_TEST_SUITE_P(
    Years, YearWidening,
    ::testing::Values(YearCase{1998, "5/6/23", "05/06/2023"},  // 1923 is below 1950: a century on
                      YearCase{1998, "5/6/60", "05/06/1960"}, YearCase{1998, "5/6/123", "05/06/1923"},  // three digits: no century on
                      YearCase{2026, "5/6/0", "05/06/2000"}, YearCase{2026, "29/2/24", "29/02/2024"},
                      YearCase{2026, "29/2/23", ""}, YearCase{2026, "05/06/2023", "05/06/2023"},
                      YearCase{2026, "5/6/2023 25:00", ""}, YearCase{2026, "", ""}, YearCase{2026, "hello", ""},
                      YearCase{2026, "5/6/20231", ""}));

// ---- NumInt -----------------------------------------------------------------

TEST(NumIntBox, TypingKeepsOnlyDigits)
{
    Form<NumInt> f;
    f.enter();
    // The colon is the character right after 9, so it tests the upper edge of the digit range.
    QTest::keyClicks(f.edit(), "1:2a 3");
    EXPECT_EQ(f.edit()->text(), "123");
    QTest::keyClick(f.edit(), Qt::Key_Backspace);
    EXPECT_EQ(f.edit()->text(), "12");
}

TEST(NumIntBox, ZeroEmptiesOnEntryAndReadsZero)
{
    // Each start value gets its own form, because the emptying happens on entry and needs a fresh
    // change of focus.
    for (const char* zero : {"0", "000", ""}) {
        Form<NumInt> f;
        f.box->SetText(zero);
        f.enter();
        EXPECT_EQ(f.edit()->text(), "") << zero;
        // The edit is empty but the control still answers "0", so a host always reads a number
        // here.
        EXPECT_EQ(f.box->Text(), "0");
    }
}

TEST(NumIntBox, TextReadsTheNumericPrefix)
{
    NumInt box;
    // Reading stops at the first character that cannot belong to a number, but blanks are skipped:
    // "1 2" gives 12. The value is written out again as a number, so 007 becomes 7 and 2.50
    // becomes 2.5.
    const std::pair<const char*, const char*> cases[] = {{"12ab", "12"}, {"007", "7"}, {"", "0"}, {"abc", "0"},
                                                         {"1 2", "12"},  {"2.50", "2.5"}, {"-3", "-3"}};
    for (auto [text, reads] : cases) {
        box.SetText(text);
        // The digit filter works on keys only; text set by code reaches the edit as it is.
        EXPECT_EQ(box.Text1()->text(), text) << "set unfiltered";
        EXPECT_EQ(box.Text(), reads) << text;
    }
}

TEST(NumIntBox, EnterIsRefusedButMovesOn)
{
    Form<NumInt> f;
    f.enter();
    QTest::keyClicks(f.edit(), "5");
    QTest::keyClick(f.edit(), Qt::Key_Return);
    EXPECT_EQ(f.edit()->text(), "5");
    QApplication::processEvents();
    EXPECT_TRUE(f.after->hasFocus());
}

TEST(NumIntBox, FocusLook)
{
    Form<NumInt> f;
    f.box->SetText("42");
    f.enter();
    EXPECT_EQ(f.edit()->palette().color(QPalette::Base), QColor(255, 255, 192));
    EXPECT_EQ(f.edit()->selectedText(), "42");
    f.leave();
    EXPECT_EQ(f.edit()->palette().color(QPalette::Base), QColor(255, 255, 255));
    // The mask leaves out the vertical flags, which would make the comparison fail.
    EXPECT_EQ(f.edit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(f.edit()->maxLength(), 10);
}

// ---- StringCtl --------------------------------------------------------------

TEST(StringBox, ProperCaseOnLeaving)
{
    // A capital follows the start, a blank, an opening bracket or a dot. Other letters stay as
    // they are: "MR. X" is not lowered to "Mr. X".
    const std::pair<const char*, const char*> cases[] = {
        {"ram kumar (huf) [trust].co", "Ram Kumar (Huf) [Trust].Co"},
        {"MR. X", "MR. X"},
        {"", ""},
        {"a", "A"},
        {"ends with blank ", "Ends With Blank "},
    };
    for (auto [text, becomes] : cases) {
        Form<StringCtl> f;
        f.box->SetText(text);
        f.enter();
        f.leave();
        EXPECT_EQ(f.box->Text(), becomes) << text;
    }
    // Called directly, because the box is single-line by default and this case needs a line break.
    EXPECT_EQ(StringCtl::ProperCase("one\r\ntwo"), "One\r\nTwo");
}

TEST(StringBox, ApostropheIsDropped)
{
    Form<StringCtl> f;
    f.enter();
    QTest::keyClicks(f.edit(), "o'neil");
    EXPECT_EQ(f.edit()->text(), "oneil");
    EXPECT_EQ(f.box->MaxLength(), 75);
    EXPECT_FALSE(f.box->MultiLine());
}

TEST(StringBox, HostCancellingTheKeyStopsTheMovesToo)
{
    Form<StringCtl> f;
    // The key arrives by reference, so the host can change it before the box acts: 0 cancels it,
    // another code replaces it. Here 13 is Enter and 8 is Backspace.
    QObject::connect(f.box, &StringCtl::KeyPress, [](short& k) {
        if (k == 13 || k == 8) k = 0;
        if (k == 'x') k = 'y';
    });
    f.enter();
    QTest::keyClicks(f.edit(), "ax");
    EXPECT_EQ(f.edit()->text(), "ay") << "a replaced key is typed in its place";
    QTest::keyClick(f.edit(), Qt::Key_Return);
    // Only at the very start would Backspace move to the field before, so the cursor is put there
    // to show that the cancelled key does not.
    f.edit()->setCursorPosition(0);
    QTest::keyClick(f.edit(), Qt::Key_Backspace);
    QApplication::processEvents();
    EXPECT_TRUE(f.edit()->hasFocus());
}

// ---- moves of Enter and Backspace -------------------------------------------

TEST(InputMoves, BackspaceAtTheStartGoesToThePreviousFieldsEnd)
{
    Form<DateCtl> f;
    f.before->setText("abc");
    f.enter();
    // The box is empty, so the cursor is at the start and there is nothing to delete.
    QTest::keyClick(f.edit(), Qt::Key_Backspace);
    QApplication::processEvents();
    EXPECT_TRUE(f.before->hasFocus());
    EXPECT_EQ(f.before->cursorPosition(), 3);
    EXPECT_FALSE(f.before->hasSelectedText());
}

TEST(InputMoves, BackspaceInTheMiddleDeletesAndStays)
{
    Form<DateCtl> f;
    f.enter();
    QTest::keyClicks(f.edit(), "12/05");
    // Position 3 is just behind the slash of "12/05", so Backspace takes the slash and leaves
    // "1205".
    f.edit()->setCursorPosition(3);
    QTest::keyClick(f.edit(), Qt::Key_Backspace);
    QApplication::processEvents();
    EXPECT_EQ(f.edit()->text(), "1205");
    EXPECT_TRUE(f.edit()->hasFocus());
}

TEST(InputMoves, EnterGoesToTheNextField)
{
    Form<DateCtl> f;
    f.enter();
    QTest::keyClick(f.edit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(f.after->hasFocus());
}

// ---- properties -------------------------------------------------------------

TEST(InputStore, WritesOnlyWhatDiffersAndReadsBack)
{
    QWidget host;
    DateCtl date(&host);
    PropertyBag bag;
    date.SetText("05/06/2023");
    date.setEnabled(false);
    date.WriteProperties(bag);
    // The order of the keys is checked too. Font and FontSize are written although the test sets
    // neither.
    EXPECT_EQ(bag.Keys(), QStringList({"Text", "Enabled", "Font", "FontSize"}));
    DateCtl copy(&host);
    copy.ReadProperties(bag);
    // The log shows the order in which the copy asked for its values, which matches the order of
    // writing.
    EXPECT_EQ(bag.ReadLog().mid(0, 3), QStringList({"Text", "Enabled", "Font"}));
    EXPECT_EQ(copy.Text(), "05/06/2023");
    EXPECT_FALSE(copy.Enabled());
    // Unlike the side tab, this control lets Qt's own flag follow Enabled.
    EXPECT_FALSE(copy.isEnabled());

    StringCtl s(&host);
    PropertyBag sb;
    s.WriteProperties(sb);
    EXPECT_FALSE(sb.Contains("MaxLength")) << "75 is the default";
    EXPECT_FALSE(sb.Contains("Text"));
    s.SetMaxLength(20);
    s.WriteProperties(sb);
    // The fallback of 0 differs from 20, so a missing key could not pass.
    EXPECT_EQ(sb.ReadInt32("MaxLength", 0), 20);
}

TEST(InputLayout, TheBoxFillsTheControl)
{
    Form<DateCtl> f;
    f.box->resize(150, 30);
    EXPECT_EQ(f.edit()->geometry(), QRect(0, 0, 150, 30));
}

}  // namespace
