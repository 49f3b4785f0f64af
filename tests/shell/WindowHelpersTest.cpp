/*
 * Checks the helpers that give windows a common look, scale them to the screen, close the child
 * windows and switch bold type. Each test builds real Qt widgets, notes what it must compare,
 * calls one helper and reads geometry, fonts and palettes back. The fixture points the settings
 * folder into the test's own environment and clears the screen size override afterwards, since
 * both are shared state that the helpers read. Scaling tests set that override before the call,
 * because the factor comes from it: 800 by 600 is the design size with factor 1.
 */
#include "controls/cmd.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Colors.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/WindowHelpers.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "grids/QorGrid.h"


using platform::OleColor;
using platform::grid::FlexGrid;

namespace {

// Gives each test a settings folder of its own, without a qor.dat until WhiteLabelSetting writes
// one.
class WindowHelpersTest : public ::testing::Test {
protected:
    TestEnv env;
    void SetUp() override
    {
        shell::SettingsFolder = env.path(QStringLiteral("qorsetting"));
        QDir().mkpath(shell::SettingsFolder);
    }
    // An empty size takes the override away, so a screen size chosen by one test does not reach
    // the next.
    void TearDown() override { shell::SetScreenPixelsOverride(QSize()); }
    // Writes the one setting line and sets the edition code the tests pair with it. The file is
    // flushed and closed when f goes out of scope, so the line is on disk before the caller
    // applies a style. Opening with WriteOnly truncates, so a second call replaces the first line.
    void WhiteLabelSetting(const QString& line)
    {
        shell::EditionCode = QStringLiteral("QORPRODUCT130");
        QFile f(shell::SettingsFolder + QStringLiteral("/qor.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(line.toUtf8());
    }
};

// A window with one control of each kind the style treats, and some it leaves alone.
struct StyledForm {
    // Owns the controls through Qt's parent links: they are deleted with the form, and the
    // pointers below are plain handles that must not be deleted.
    QWidget form;
    QLabel* label;
    QRadioButton* option;
    QGroupBox* frame;
    QLabel* labelInFrame;
    QCheckBox* check;
    QListWidget* list;
    QTreeWidget* tree;
    FlexGrid* grid;
    FlexGrid* emptyGrid;
    QLineEdit* text;
    QComboBox* combo;
    controls::cmd* button;
    controls::cmd* buttonInFrame;
    QFrame* line;
    QLineEdit* textInFrame;
    QComboBox* comboInFrame;
    QPushButton* pushInFrame;
    StyledForm()
    {
        // The label gets a red text colour of its own, so that the test can tell a kept colour
        // from the black given to other controls.
        label = new QLabel(QStringLiteral("Name"), &form);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(p);
        option = new QRadioButton(QStringLiteral("One"), &form);
        frame = new QGroupBox(QStringLiteral("Frame"), &form);
        labelInFrame = new QLabel(QStringLiteral("Inside"), frame);
        check = new QCheckBox(QStringLiteral("Check"), &form);
        list = new QListWidget(&form);
        tree = new QTreeWidget(&form);
        grid = new FlexGrid(&form);
        // Three rows leave plain rows below the first, so the test can see that bold stops at row
        // 0.
        grid->SetRows(3);
        grid->SetCols(4);
        emptyGrid = new FlexGrid(&form);
        // With no rows there is no first row to make bold; the style must cope with that.
        emptyGrid->SetRows(0);
        text = new QLineEdit(&form);
        combo = new QComboBox(&form);
        button = new controls::cmd(&form);
        // The caption, font name and size differ from what the style sets, which shows that font
        // values are replaced while the caption stays.
        button->SetCaption(QStringLiteral("&OK"));
        button->SetFontName(QStringLiteral("DejaVu Sans"));
        button->SetFontSize(12);
        buttonInFrame = new controls::cmd(frame);
        line = new QFrame(&form);
        // A line is a bare QFrame, the base class of QLabel and of other framed widgets, so a type
        // test that is too broad would catch it too. Its dark grey colour makes such a change
        // visible.
        line->setFrameShape(QFrame::HLine);
        QPalette lp = line->palette();
        lp.setColor(QPalette::WindowText, Qt::darkGray);
        line->setPalette(lp);
        textInFrame = new QLineEdit(frame);
        comboInFrame = new QComboBox(frame);
        pushInFrame = new QPushButton(QStringLiteral("Go"), frame);
    }
};

}  // namespace

TEST_F(WindowHelpersTest, ApplyFormStyleGivesTheCommonLook)
{
    StyledForm f;
    // These values must be read before the style is applied, as they are the reference for what
    // the text box and the list keep.
    const QFont textFont = f.text->font();
    const QColor textBase = f.text->palette().color(QPalette::Base);
    const QColor textFore = f.text->palette().color(QPalette::Text);
    const QColor listBase = f.list->palette().color(QPalette::Base);
    shell::ApplyFormStyle(&f.form);

    // An OLE colour holds blue in the high byte and red in the low one: EE, C9, B5 is blue 238,
    // green 201 and red 181.
    const QColor style = OleColor(0x00EEC9B5u);
    EXPECT_EQ(style, QColor(181, 201, 238));
    EXPECT_EQ(f.form.palette().color(QPalette::Window), style);
    // Labels are expected with a capital V and the other controls with a small one. The comparison
    // is case sensitive, so the two spellings cannot be swapped here.
    EXPECT_EQ(f.label->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(f.label->palette().color(QPalette::Window), style);
    EXPECT_EQ(f.label->palette().color(QPalette::WindowText), QColor(Qt::red)) << "a label keeps its fore colour";
    EXPECT_EQ(f.labelInFrame->font().family(), QStringLiteral("Verdana")) << "controls inside containers too";
    // The casts give the braced list one element type; without them the three different pointer
    // types would not deduce to a common one.
    for (QWidget* w : {static_cast<QWidget*>(f.option), static_cast<QWidget*>(f.frame), static_cast<QWidget*>(f.check)}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(w->palette().color(QPalette::Window), style);
        EXPECT_EQ(w->font().family(), QStringLiteral("verdana"));
        EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    EXPECT_EQ(f.list->font().family(), QStringLiteral("verdana"));
    EXPECT_EQ(f.list->palette().color(QPalette::Text), QColor(Qt::black));
    // List and tree differ: the list keeps its own background, while the tree takes the form's
    // colour.
    EXPECT_EQ(f.list->palette().color(QPalette::Base), listBase);
    EXPECT_EQ(f.tree->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(f.tree->palette().color(QPalette::Base), style);
    EXPECT_EQ(f.text->font(), textFont);
    EXPECT_EQ(f.text->palette().color(QPalette::Base), textBase);
    EXPECT_EQ(f.text->palette().color(QPalette::Text), textFore);
    // The combo box is left out of the style, so it must not pick up the form's font either.
    EXPECT_NE(f.combo->font().family(), QStringLiteral("verdana"));

    // The system's own button: its font only, through its own properties.
    for (controls::cmd* b : {f.button, f.buttonInFrame}) {
        SCOPED_TRACE(b == f.button ? "button" : "button in frame");
        EXPECT_EQ(b->FontName(), QStringLiteral("verdana"));
        EXPECT_EQ(b->FontSize(), 8);
    }
    EXPECT_EQ(f.button->Caption(), QStringLiteral("&OK"));

    // The grid look.
    FlexGrid* g = f.grid;
    // These are OLE colours too, so 00FFC0C0 is a light blue and 00800000 a dark blue, not reds.
    EXPECT_EQ(g->BackColorSel(), 0x00FFC0C0u);
    EXPECT_EQ(g->BackColorFixed(), 0x00E0E0E0u);
    EXPECT_EQ(g->ForeColorSel(), 0u);
    EXPECT_EQ(g->ForeColorFixed(), 0x00800000u);
    EXPECT_EQ(g->ExplorerBar(), 5);
    EXPECT_EQ(g->HighLight(), 1);
    EXPECT_EQ(g->FocusRect(), 0);
    EXPECT_EQ(g->AutoSearch(), 1);
    EXPECT_EQ(g->FontName(), QStringLiteral("verdana"));
    EXPECT_EQ(g->FontSize(), 8.0);
    EXPECT_EQ(g->ForeColor(), 0u);
    EXPECT_EQ(g->AllowUserResizing(), 3);
    EXPECT_EQ(g->SelectionMode(), 1);
    EXPECT_FALSE(g->AllowBigSelection());
    EXPECT_FALSE(g->AllowSelection());
    // The bold row is row 0 across all four columns; the check on row 1 shows that the font is set
    // by cell and not for the whole grid.
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(g->CellFontBold(0, c)) << c;
    EXPECT_FALSE(g->CellFontBold(1, 0));
    // A grid without rows gets the look without the bold row.
    EXPECT_EQ(f.emptyGrid->BackColorFixed(), 0x00E0E0E0u);
    EXPECT_EQ(f.emptyGrid->SelectionMode(), 1);
}

// Qt hands a parent's font and palette down to children that have not set their own. Styling the
// group box would therefore change the text box, combo box and push button inside it unless the
// helper guards them, and this test holds it to that.
TEST_F(WindowHelpersTest, ControlsNoRowStylesKeepTheirLookInsideStyledContainers)
{
    StyledForm f;
    // The button takes the style's font but keeps its background, so its colour is noted apart
    // from the controls in the list.
    const uint32_t buttonBack = f.button->BackColor();
    struct Look {
        QWidget* control;
        QFont font;
        QColor window, button, windowText, buttonText;
    };
    // Keeps the effective look, inherited values included, since a change that arrives through the
    // parent shows there.
    std::vector<Look> before;
    for (QWidget* w : {static_cast<QWidget*>(f.textInFrame), static_cast<QWidget*>(f.comboInFrame),
                       static_cast<QWidget*>(f.pushInFrame), static_cast<QWidget*>(f.text),
                       static_cast<QWidget*>(f.combo), static_cast<QWidget*>(f.line)}) {
        const QPalette p = w->palette();
        before.push_back({w, w->font(), p.color(QPalette::Window), p.color(QPalette::Button),
                          p.color(QPalette::WindowText), p.color(QPalette::ButtonText)});
    }
    shell::ApplyFormStyle(&f.form);
    for (const Look& l : before) {
        SCOPED_TRACE(l.control->metaObject()->className());
        const QPalette p = l.control->palette();
        // The font is compared by family and size and not as a whole, so other font attributes are
        // not covered by this test.
        EXPECT_EQ(l.control->font().family().toStdString(), l.font.family().toStdString());
        EXPECT_EQ(l.control->font().pointSizeF(), l.font.pointSizeF());
        EXPECT_EQ(p.color(QPalette::Window), l.window);
        EXPECT_EQ(p.color(QPalette::Button), l.button);
        EXPECT_EQ(p.color(QPalette::WindowText), l.windowText);
        EXPECT_EQ(p.color(QPalette::ButtonText), l.buttonText);
    }
    // A line is no frame: it keeps its colour.
    EXPECT_EQ(f.line->palette().color(QPalette::WindowText), QColor(Qt::darkGray));
    EXPECT_EQ(f.button->BackColor(), buttonBack);
    // The frame itself was styled.
    EXPECT_EQ(f.frame->font().family(), QStringLiteral("verdana"));
}

TEST_F(WindowHelpersTest, ApplyFormStyleTakesTheMainWindowsIcon)
{
    // The icon is read from this window after the call, so the reference has to stay valid until
    // the comparison is done; the window is released last.
    shell::MDIMain& main = shell::MainWindow();
    QWidget form;
    shell::ApplyFormStyle(&form);
    // The icons are drawn at the same size and compared as images, so equal pictures pass even
    // when the icon objects differ.
    EXPECT_EQ(form.windowIcon().pixmap(32).toImage(), main.windowIcon().pixmap(32).toImage());
    shell::ReleaseMainWindow();
}

TEST_F(WindowHelpersTest, FormBackColourSettingChangesOrLeavesTheColours)
{
    // The setting is read as an OLE number: 255 is 000000FF, which is red, and &HFF00& is the
    // hexadecimal form of green. The word blue is no number, so no colour is applied and the
    // option button keeps its designed one.
    const struct {
        const char* setting;
        bool applies;
        unsigned colour;
    } cases[] = {
        {"FormBackColour=255\r\n", true, 0x000000FFu},
        {"FormBackColour=&HFF00&\r\n", true, 0x0000FF00u},
        {"FormBackColour=blue\r\n", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        WhiteLabelSetting(QString::fromLatin1(c.setting));
        // A new form is built for each setting, because a form that was already styled would hide
        // whether the colour was left alone.
        StyledForm f;
        const QColor designed = f.option->palette().color(QPalette::Window);
        shell::ApplyFormStyle(&f.form);
        EXPECT_EQ(f.option->palette().color(QPalette::Window), c.applies ? OleColor(c.colour) : designed);
        // Fonts and the grid look apply whatever the colour.
        EXPECT_EQ(f.option->font().family(), QStringLiteral("verdana"));
        EXPECT_EQ(f.grid->BackColorFixed(), 0x00E0E0E0u);
    }
}

TEST_F(WindowHelpersTest, ScaleFormToScreenLeavesAnSvgaLayoutAlone)
{
    // The factor is 1 on the design screen, and this small layout fits its area, so the control
    // and its sub-window must both come back unchanged.
    shell::SetScreenPixelsOverride(QSize(800, 600));
    QMdiArea area;
    auto* form = new QWidget;
    auto* label = new QLabel(QStringLiteral("x"), form);
    label->setGeometry(10, 20, 100, 30);
    QMdiSubWindow* sub = area.addSubWindow(form);
    sub->resize(400, 300);
    shell::ScaleFormToScreen(form);
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 30));
    EXPECT_EQ(sub->size(), QSize(400, 300));
}

// Positions and sizes are multiplied by 1.28 and rounded to whole pixels: the label at 10, 20
// moves to 13, 26 (12.8 and 25.6) and its width 100 becomes 128. Which dimensions scale depends on
// the kind of control, so one of each kind is laid out here.
TEST_F(WindowHelpersTest, ScaleFormToScreenScalesByTheScreensFactor)
{
    shell::SetScreenPixelsOverride(QSize(1024, 768));  // factor 1.28
    QWidget form;
    form.setGeometry(100, 50, 500, 400);
    auto* label = new QLabel(QStringLiteral("x"), &form);
    label->setGeometry(10, 20, 100, 30);
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(50, 100, 200, 25);
    auto* list = new QListWidget(&form);
    list->setGeometry(0, 0, 100, 100);
    auto* frame = new QGroupBox(&form);
    frame->setGeometry(200, 200, 100, 50);
    // Its geometry is relative to the group box. It scales from 10, 10 to 13, 13 by itself, and
    // the box's new position adds nothing to that.
    auto* inFrame = new QLabel(frame);
    inFrame->setGeometry(10, 10, 50, 20);
    auto* line = new QFrame(&form);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(0, 300, 250, 3);
    auto* vline = new QFrame(&form);
    vline->setFrameShape(QFrame::VLine);
    // The left edge 99 becomes 126.72, rounded to 127, and the length 200 becomes 256.
    vline->setGeometry(99, 100, 3, 200);
    auto* button = new controls::cmd(&form);
    button->setGeometry(300, 350, 90, 25);
    auto* qorGrid = new grids::QorGrid(&form);
    qorGrid->setGeometry(20, 250, 100, 50);
    auto* grid = new FlexGrid(&form);
    grid->setGeometry(10, 10, 300, 100);
    grid->SetCols(4);
    // Column widths scale with the grid: 1500 becomes 1920 and 750 becomes 960. A width of 0 stays
    // 0, and the hidden column keeps its 3000.
    grid->SetColWidth(0, 1500);
    grid->SetColWidth(1, 0);
    grid->SetColWidth(2, 3000);
    grid->SetColHidden(2, true);
    grid->SetColWidth(3, 750);

    shell::ScaleFormToScreen(&form);
    EXPECT_EQ(label->geometry(), QRect(13, 26, 128, 30)) << "labels keep their height";
    // The text box grows in width but keeps its height of 25, like the label and the button, while
    // the list and the frames grow both ways.
    EXPECT_EQ(edit->geometry(), QRect(64, 128, 256, 25));
    EXPECT_EQ(list->geometry(), QRect(0, 0, 128, 128));
    EXPECT_EQ(frame->geometry(), QRect(256, 256, 128, 64));
    EXPECT_EQ(inFrame->geometry(), QRect(13, 13, 64, 20));
    // Lines: the end points scale, the thickness stays.
    EXPECT_EQ(line->geometry(), QRect(0, 384, 320, 3));
    EXPECT_EQ(vline->geometry(), QRect(127, 128, 3, 256));
    EXPECT_EQ(button->geometry(), QRect(384, 448, 115, 25)) << "buttons keep their height";
    EXPECT_EQ(qorGrid->geometry(), QRect(26, 320, 128, 64));
    EXPECT_EQ(grid->geometry(), QRect(13, 13, 384, 128));
    EXPECT_EQ(grid->ColWidth(0), 1920);
    EXPECT_EQ(grid->ColWidth(1), 0);
    EXPECT_EQ(grid->ColWidth(2), 3000);
    EXPECT_EQ(grid->ColWidth(3), 960);
    EXPECT_EQ(form.geometry(), QRect(128, 64, 640, 512));
}

TEST_F(WindowHelpersTest, ScaleFormToScreenKeepsAMaximisedWindowsSizeAndSetsMdiHeight)
{
    shell::SetScreenPixelsOverride(QSize(640, 480));  // factor 0.8
    QWidget form;
    form.setGeometry(100, 50, 500, 400);
    auto* label = new QLabel(QStringLiteral("x"), &form);
    label->setGeometry(10, 20, 100, 30);
    form.setWindowState(Qt::WindowMaximized);
    // Read after the window state is set, because that is the geometry the helper must leave alone
    // while it still scales the controls inside.
    const QRect before = form.geometry();
    shell::ScaleFormToScreen(&form);
    EXPECT_EQ(label->geometry(), QRect(8, 16, 80, 30));
    EXPECT_EQ(form.geometry(), before);

    // The second half places a window in an MDI area. Its height of 300 is not what gets scaled:
    // the helper first sets 7350 twips. At 15 twips to the pixel that is 490, which 0.8 turns into
    // 392. The width simply goes from 400 to 320.
    QMdiArea area;
    area.resize(1200, 900);
    auto* child = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(child);
    sub->setGeometry(10, 10, 400, 300);
    shell::ScaleFormToScreen(child);
    // 7350 twips first, then the factor.
    EXPECT_EQ(sub->height(), int(std::lround(platform::TwipsToPixelsY(7350) * 0.8)));
    EXPECT_EQ(sub->width(), 320);
}

namespace {
// Logs its name at each close request and can refuse, which stands for a user pressing Cancel. The
// log is borrowed and must outlive the close calls.
struct ClosingChild : QWidget {
    QStringList* log;
    bool refuse = false;
    ClosingChild(QStringList* l, const QString& name) : log(l) { setObjectName(name); }
    void closeEvent(QCloseEvent* e) override
    {
        *log << objectName();
        if (refuse) e->ignore();
        else e->accept();
    }
};
}  // namespace

TEST_F(WindowHelpersTest, UnloadAllChildFormsClosesEveryChild)
{
    QMdiArea area;
    area.show();
    // With no child open the answer is true, so a caller can go on closing.
    EXPECT_TRUE(shell::UnloadAllChildForms(&area));  // none open: nothing happens
    QStringList log;
    for (const char* n : {"a", "b", "c"}) area.addSubWindow(new ClosingChild(&log, QString::fromLatin1(n)))->show();
    EXPECT_TRUE(shell::UnloadAllChildForms(&area));
    EXPECT_EQ(log.size(), 3);
    EXPECT_TRUE(area.subWindowList().isEmpty());

    // A child that refuses (Cancel at its question) stops the loop at once and
    // says so: it and the children not yet tried stay open.
    auto* later = new ClosingChild(&log, QStringLiteral("later"));
    area.addSubWindow(later)->show();
    auto* stubborn = new ClosingChild(&log, QStringLiteral("stubborn"));
    stubborn->refuse = true;
    QMdiSubWindow* stubbornSub = area.addSubWindow(stubborn);
    stubbornSub->show();
    // Makes the refusing child the active one, which the helper is expected to try first. Without
    // this the other child might close before the refusal, and the log and the count of two below
    // would not hold.
    area.setActiveSubWindow(stubbornSub);
    log.clear();
    EXPECT_FALSE(shell::UnloadAllChildForms(&area));
    EXPECT_EQ(log, QStringList{QStringLiteral("stubborn")});
    EXPECT_EQ(area.subWindowList().size(), 2);
    // Once it lets go, every child closes.
    stubborn->refuse = false;
    log.clear();
    EXPECT_TRUE(shell::UnloadAllChildForms(&area));
    // The order matters: the active child is asked before the other one.
    EXPECT_EQ(log, (QStringList{QStringLiteral("stubborn"), QStringLiteral("later")}));
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(WindowHelpersTest, SetBoldAndClearBold)
{
    QLineEdit box;
    shell::SetBold(&box);
    EXPECT_TRUE(box.font().bold());
    shell::ClearBold(&box);
    EXPECT_FALSE(box.font().bold());
    // A null pointer must be accepted without effect.
    shell::SetBold(nullptr);

    controls::cmd button;
    // This button has font properties of its own, so bold is read back through FontBold and not
    // through the widget's font.
    shell::SetBold(&button);
    EXPECT_TRUE(button.FontBold());
    shell::ClearBold(&button);
    EXPECT_FALSE(button.FontBold());
}


// A window whose designed layout does not fit the main window's area at the
// screen's factor takes the largest factor that keeps every control in it.
TEST_F(WindowHelpersTest, ScaleFormToScreenKeepsEveryControlInsideTheArea)
{
    // The button's top scales but its height of 28 does not, so its bottom is 500 times the factor
    // plus 28. For an area 640 high that leaves 612 / 500 = 1.224, and for 480 it leaves 0.904. In
    // the wide case the frame decides: 790 times the factor may be 1000 at most. In the first case
    // 1.28 gives 1012 by 668, which fits 1020 by 700.
    const struct {
        QSize screen;
        QSize area;
        double factor;  // expected
    } cases[] = {
        {{1024, 768}, {1020, 700}, 1.28},             // fits: the screen's factor
        {{1280, 800}, {1276, 640}, (640 - 28) / 500.0},  // too tall: the bottom button decides
        {{800, 600}, {796, 480}, (480 - 28) / 500.0},    // the design screen, and still too tall
        {{1920, 1080}, {1000, 1000}, 1000 / 790.0},     // too wide: the right edge decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        shell::SetScreenPixelsOverride(c.screen);
        QMdiArea area;
        area.resize(c.area);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        // The area's frame takes room from the viewport. Adding the difference makes the viewport
        // as large as the case states, and the difference can be trusted only once the window is
        // on the screen.
        area.resize(c.area + (area.size() - area.viewport()->size()));
        auto* form = new QWidget;
        auto* frame = new QGroupBox(form);  // frames scale their height
        frame->setGeometry(0, 0, 790, 400);
        auto* button = new controls::cmd(form);  // buttons keep theirs
        button->setGeometry(10, 500, 90, 28);
        auto* hidden = new QLabel(form);  // a hidden control does not count
        // If this control counted, its right edge at 2010 would force a far smaller factor than
        // the cases expect.
        hidden->setGeometry(2000, 2000, 10, 10);
        hidden->hide();
        QMdiSubWindow* sub = area.addSubWindow(form);
        sub->showMaximized();
        shell::ScaleFormToScreen(form);
        // The viewport is read again after scaling, because that is the room the controls really
        // have.
        const QSize room = area.viewport()->size();
        EXPECT_EQ(frame->width(), int(std::lround(790 * c.factor)));
        EXPECT_LE(frame->geometry().right(), room.width());
        EXPECT_LE(button->geometry().bottom(), room.height());
        EXPECT_GE(button->y(), 0);
        EXPECT_EQ(button->height(), 28);
    }
}
