/*
 * Tests the collapsing side tab in a real window, comparing its twips, pixels, colours and signals
 * with fixed figures. The SideTab fixture builds a contracted bar of 1500 by 345 twips, shows it
 * and then attaches BarEvents, which counts signals from that point on. An animation runs to its
 * end inside the call that starts it, so results are checked straight afterwards, and a
 * SteppingClock set up beforehand makes its waits independent of real time. ExpandRequest reuses
 * the fixture for a table with one row per branch.
 */
#include "Helpers.h"
#include "controls/Ambient.h"
#include "controls/b8SideTab.h"
#include "controls/cmd.h"
#include "platform/Error.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Events.h"

#include <QLabel>
#include <QPushButton>

using controls::b8SideTab;

namespace {

// The system's clock, fixed: every reading moves it on by one millisecond.
struct SteppingClock {
    uint32_t now = 1000;
    int reads = 0;
    SteppingClock()
    {
        platform::SetTickSource([this] {
            ++reads;
            // The first reading gives 1000, the next 1001. A loop that waits for ticks therefore
            // ends after a known number of readings.
            return now++;
        });
    }
    // The source points into this object, so it has to be taken away before the object is gone.
    ~SteppingClock() { platform::SetTickSource({}); }
};

struct BarEvents {
    int captionClicks = 0, captionUps = 0, expands = 0, contracts = 0, clicks = 0;
    std::vector<int> heights;
    // Each connection below hangs on this object, so a discarded BarEvents hears nothing more. It
    // is declared last and so destroyed first, before the counters that the lambdas write to.
    QObject context;
    explicit BarEvents(b8SideTab& bar)
    {
        QObject::connect(&bar, &b8SideTab::CaptionClick, &context, [this] { ++captionClicks; });
        QObject::connect(&bar, &b8SideTab::CaptionMouseUp, &context, [this](short&, short&, float&, float&) { ++captionUps; });
        QObject::connect(&bar, &b8SideTab::CompleteExpand, &context, [this] { ++expands; });
        QObject::connect(&bar, &b8SideTab::CompleteContract, &context, [this] { ++contracts; });
        QObject::connect(&bar, &b8SideTab::Click, &context, [this] { ++clicks; });
        // Recorded in twips at each Resize, so the list shows every step of an animation and not
        // only its end.
        QObject::connect(&bar, &b8SideTab::Resize, &context, [this, &bar] { heights.push_back(bar.Height()); });
    }
};

class SideTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pixel figures in these tests rest on 15 twips to the pixel: 1500 by 345 twips is 100
        // by 23 pixels. With another scale the test stops here.
        ASSERT_EQ(platform::TwipsPerPixelY(), 15);
        bar = new b8SideTab(&w.window);
        bar->setObjectName("b8SideTab1");
        bar->SetCaption("Category");
        bar->SetWidth(1500);
        bar->SetHeight(345);
        w.show();
        // Connected last, so signals raised by the calls above are not counted.
        events = std::make_unique<BarEvents>(*bar);
    }
    // Looks through nested children too, and gives null when no part has that object name.
    QWidget* part(const char* name) { return bar->findChild<QWidget*>(name); }
    void clickStrip(const char* name = "lblCaption") { QTest::mouseClick(part(name), Qt::LeftButton, {}, QPoint(2, 2)); }

    ActiveWindow w;
    b8SideTab* bar = nullptr;
    // Declared after w, so the listeners go before the window and the bar in it.
    std::unique_ptr<BarEvents> events;
};

TEST_F(SideTab, LayoutPlacesTheStripPartsInPixels)
{
    EXPECT_EQ(bar->size(), QSize(100, 23));
    EXPECT_EQ(part("iLeft")->geometry(), QRect(0, 0, 1, 23));
    EXPECT_EQ(part("bgCaption")->geometry(), QRect(1, 0, 99, 23));
    EXPECT_EQ(part("imgLeft")->geometry(), QRect(98, 0, 1, 23));
    EXPECT_EQ(part("imgTitleBG")->geometry(), QRect(0, 0, 98, 23));
    EXPECT_EQ(part("lblCaption")->geometry().topLeft(), QPoint(1, 4));
    EXPECT_EQ(part("lblCaption")->width(), 100);
    EXPECT_EQ(part("imgConLeft")->geometry(), QRect(99, 0, 1, 23));
    EXPECT_EQ(part("shpBorder")->geometry(), QRect(1, 0, 100, 23));
    EXPECT_EQ(bar->ContractedHeight(), 345);
    bar->SetWidth(2000);
    EXPECT_EQ(part("imgConLeft")->x(), 132);  // 2000 / 15 = 133.3 pixels
    EXPECT_FALSE(events->heights.empty()) << "Resize is raised after each layout";
}

TEST_F(SideTab, ExpandsFrom345To945InEightStepsOfEighty)
{
    SteppingClock clock;
    bar->SetMaxHeight(945);
    bar->SetExpandedForeColor(0x00FFFF);
    events->heights.clear();
    bar->SetExpanded(true);
    // The way is 945 - 345 = 600 twips, seven and a half steps of 80. Seven steps reach 905, still
    // short, so an eighth goes to 985.
    EXPECT_EQ(events->heights, (std::vector<int>{425, 505, 585, 665, 745, 825, 905, 985}));
    EXPECT_EQ(bar->Height(), 985) << "the last step overshoots";
    // 985 / 15 is 65.7, rounded to 66 pixels; cutting it off would give 65.
    EXPECT_EQ(bar->height(), 66);
    EXPECT_EQ(events->expands, 1);
    EXPECT_TRUE(bar->Expanded());
    EXPECT_TRUE(bar->ShowsExpandedLook());
    EXPECT_EQ(bar->ForeColor(), 0x00FFFFu);
    // One reading starts a wait and four more bring it to four milliseconds: five a step, 40 for
    // eight steps.
    EXPECT_GE(clock.reads, 8 * 5) << "each step waits four ticks";
    EXPECT_EQ(part("imgConLeft")->height(), 66);
}

TEST_F(SideTab, HideExpandAnimatesTheSameWayThenContracts)
{
    SteppingClock clock;
    bar->SetMaxHeight(945);
    bar->HideExpand();
    EXPECT_EQ(bar->Height(), 985);
    EXPECT_EQ(events->expands, 1);
    // The same call toggles: it now finds the bar expanded and goes back. Contracting ends on
    // exactly 345, without an overshoot.
    bar->HideExpand();
    EXPECT_EQ(bar->Height(), 345);
    EXPECT_FALSE(bar->Expanded());
    EXPECT_FALSE(bar->ShowsExpandedLook());
    EXPECT_EQ(events->contracts, 1);
}

TEST_F(SideTab, WithoutAnimationTheHeightJumps)
{
    bar->SetResizeAni(false);
    bar->SetMaxHeight(945);
    bar->SetExpanded(true);
    // A jump lands on the maximum itself, where the animation would end at 985.
    EXPECT_EQ(bar->Height(), 945);
    EXPECT_EQ(events->expands, 1);
}

TEST_F(SideTab, MouseUpWithMaxHeightZeroLeavesTheBarAsItIs)
{
    bar->SetForeColor(0xFFFFFF);
    // The second round shows that the first left no hidden toggle behind.
    for (int i = 1; i <= 2; ++i) {
        clickStrip();
        EXPECT_EQ(events->captionClicks, i);
        EXPECT_EQ(events->captionUps, i);
        EXPECT_FALSE(bar->Expanded());
        EXPECT_EQ(bar->Height(), 345);
        EXPECT_EQ(bar->ForeColor(), 0xFFFFFFu);
        // A bar that was never contracted has the expanded look although Expanded is false: the
        // two are separate states.
        EXPECT_TRUE(bar->ShowsExpandedLook());
        EXPECT_EQ(events->expands, 0);
    }
}

TEST_F(SideTab, EveryStripPartRoutesTheMouse)
{
    for (const char* name : {"lblCaption", "imgTitleBG", "imgLeft"}) clickStrip(name);
    EXPECT_EQ(events->captionClicks, 3);
    EXPECT_EQ(events->captionUps, 3);
    EXPECT_EQ(events->clicks, 0);
}

TEST_F(SideTab, CaptionMouseUpComesAfterTheToggle)
{
    SteppingClock clock;
    bar->SetMaxHeight(945);
    bool expandedAtEvent = false;
    QObject::connect(bar, &b8SideTab::CaptionMouseUp, [&](short& button, short&, float&, float&) {
        // Read inside the slot, because once the click has returned the bar is expanded whichever
        // came first.
        expandedAtEvent = bar->Expanded();
        EXPECT_EQ(button, 1);
    });
    clickStrip();
    EXPECT_TRUE(expandedAtEvent);
}

TEST_F(SideTab, AutoExpandOffOnlyRaisesTheEvent)
{
    // Gives the bar room to grow; otherwise an unchanged height would prove nothing about
    // AutoExpand.
    bar->SetMaxHeight(945);
    bar->SetAutoExpand(false);
    clickStrip();
    EXPECT_EQ(events->captionUps, 1);
    EXPECT_EQ(bar->Height(), 345);
    EXPECT_FALSE(bar->Expanded());
}

TEST_F(SideTab, ClickBelowTheStripIsTheControlsClick)
{
    // 900 twips is 60 pixels, so y = 40 is inside the bar but below the 23 pixels of the strip.
    bar->SetHeight(900);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(events->clicks, 1);
    EXPECT_EQ(events->captionClicks, 0);
    QTest::mouseClick(part("iLeft"), Qt::LeftButton, {}, QPoint(0, 40));
    EXPECT_EQ(events->clicks, 1) << "the edge strips are not the surface";
}

TEST_F(SideTab, ContractingAContractedBarStillRunsEveryStep)
{
    bar->SetContractedForeColor(0x112233);
    // There is no early way out for a bar already contracted: look, colour and event all follow.
    // ExpandRequest relies on this to give a fresh bar the contracted look.
    bar->SetExpanded(false);
    EXPECT_EQ(bar->Height(), 345);
    EXPECT_FALSE(bar->ShowsExpandedLook());
    EXPECT_EQ(bar->ForeColor(), 0x112233u);
    EXPECT_EQ(events->contracts, 1);
}

TEST_F(SideTab, StoredExpandedMakesTheFirstMouseUpContract)
{
    controls::PropertyBag bag;
    bag.Write("Expanded", true);
    bag.Write("Caption", QStringLiteral("Search"));
    bar->ReadProperties(bag);
    // The bag has already marked the bar as expanded, so 900 does not become its contracted
    // height: the click returns it to the 345 of SetUp.
    bar->SetHeight(900);
    clickStrip();
    EXPECT_EQ(events->contracts, 1);
    EXPECT_FALSE(bar->Expanded());
    EXPECT_EQ(bar->Height(), 345);
}

TEST_F(SideTab, EnabledPassesToContainedControlsAndTheStripStillReacts)
{
    auto* plain = new QPushButton("x", bar);
    auto* own = new controls::cmd(bar);
    auto* inner = new b8SideTab(bar);
    auto* innerChild = new QPushButton("y", inner);
    // Lists the direct children in order of creation, without the strip's own parts or the button
    // inside inner. That button is still disabled below, by way of inner.
    EXPECT_EQ(bar->ContainedControls(), (QList<QWidget*>{plain, own, inner}));
    bar->setEnabled(false);
    EXPECT_FALSE(bar->Enabled());
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_FALSE(own->Enabled());
    EXPECT_FALSE(inner->Enabled());
    EXPECT_FALSE(innerChild->isEnabled());
    // Qt sends no mouse input to a disabled widget, so its own flag stays true for the strip to
    // react; Enabled() carries the control's state.
    EXPECT_TRUE(bar->isEnabled());
    clickStrip();
    EXPECT_EQ(events->captionClicks, 1);
    bar->setEnabled(true);
    EXPECT_TRUE(own->Enabled());
    EXPECT_TRUE(plain->isEnabled());
}

TEST_F(SideTab, DesignModeRefusesExpanded)
{
    controls::SetUserMode(&w.window, false);
    bar->SetMaxHeight(945);
    try {
        bar->SetExpanded(true);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 387);
    }
    // The refusal comes before any change, so height, state and event count are as before.
    EXPECT_EQ(bar->Height(), 345);
    EXPECT_FALSE(bar->Expanded());
    EXPECT_EQ(events->expands, 0);
    controls::SetUserMode(&w.window, true);
}

TEST_F(SideTab, ATinyDistanceStillEnds)
{
    SteppingClock clock;
    // Only 2 twips to go, less than one pixel. A step that came out as zero would never arrive, so
    // reaching the checks is itself part of the test.
    bar->SetMaxHeight(347);
    bar->SetExpanded(true);
    EXPECT_GE(bar->Height(), 347);
    EXPECT_EQ(events->expands, 1);
}

TEST_F(SideTab, AHostHoldingTheBarBackEndsTheAnimation)
{
    SteppingClock clock;
    bar->SetMaxHeight(945);
    int pins = 0;
    // A host that keeps the bar at the strip for a long while.
    QObject::connect(bar, &b8SideTab::Resize, &events->context, [&] {
        // SetHeight raises Resize again; the comparison with 345 ends that recursion. The limit of
        // 200 makes a bar that keeps trying fail the check below instead of hanging.
        if (bar->Height() != 345 && pins < 200) {
            ++pins;
            bar->SetHeight(345);
        }
    });
    bar->SetExpanded(true);
    EXPECT_LE(pins, 2) << "the bar stops trying once it does not grow";
    EXPECT_EQ(events->expands, 1);
}

// Every branch of an expand request, from a contracted bar (345 twips, the
// contracted look) whose caption colour was then set to &H777777.
struct ExpandCase {
    const char* what;
    bool hideExpand;  // HideExpand, else Expanded := True
    bool animated;
    int16_t maxHeight;
    int height;
    bool expanded, expandedLook;
    uint32_t color;
    int expands;
    bool notified;  // "Expanded" reported to the host
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as
// ExpandCase.
void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.what; }

class ExpandRequest : public SideTab, public ::testing::WithParamInterface<ExpandCase> {};

// Three different colours, so the final ForeColor tells what wrote it last: contracting, expanding
// or the test itself.
constexpr uint32_t kContracted = 0x112233, kExpanded = 0x445566, kSet = 0x777777;

TEST_P(ExpandRequest, FollowsItsBranch)
{
    const ExpandCase& c = GetParam();
    SteppingClock clock;
    bar->SetContractedForeColor(kContracted);
    bar->SetExpandedForeColor(kExpanded);
    // Must come before SetForeColor, since contracting sets the colour too.
    bar->SetExpanded(false);
    ASSERT_FALSE(bar->ShowsExpandedLook());
    bar->SetForeColor(kSet);
    bar->SetResizeAni(c.animated);
    bar->SetMaxHeight(c.maxHeight);
    // Starts the counts anew, so the contraction above is not in them. The connection for changes
    // has to follow, because it hangs on the new context.
    events = std::make_unique<BarEvents>(*bar);
    QStringList changes;
    QObject::connect(bar, &b8SideTab::PropertyChanged, &events->context, [&](const QString& k) { changes << k; });
    if (c.hideExpand) bar->HideExpand();
    else bar->SetExpanded(true);
    EXPECT_EQ(bar->Height(), c.height);
    EXPECT_EQ(bar->Expanded(), c.expanded);
    EXPECT_EQ(bar->ShowsExpandedLook(), c.expandedLook);
    EXPECT_EQ(bar->ForeColor(), c.color);
    EXPECT_EQ(events->expands, c.expands);
    EXPECT_EQ(events->contracts, 0);
    EXPECT_EQ(changes.contains("Expanded"), c.notified);
}

// A maximum of 300 is below the present 345, so nothing grows and no CompleteExpand comes; the
// property still reports a change and turns the look, while HideExpand falls back to the
// contracted look and colour. HideExpand reports no "Expanded" in its three rows.
INSTANTIATE_TEST_SUITE_P(
    Branches, ExpandRequest,
    ::testing::Values(
        ExpandCase{"let, animated", false, true, 945, 985, true, true, kExpanded, 1, true},
        ExpandCase{"let, animated, nowhere to grow", false, true, 300, 345, false, true, kSet, 0, true},
        ExpandCase{"let, not animated", false, false, 945, 945, true, true, kExpanded, 1, true},
        ExpandCase{"HideExpand, animated", true, true, 945, 985, true, true, kExpanded, 1, false},
        ExpandCase{"HideExpand, animated, nowhere to grow", true, true, 300, 345, false, false, kContracted, 0, false},
        ExpandCase{"HideExpand, not animated: pictures stay", true, false, 945, 945, true, false, kExpanded, 1, false}));

TEST_F(SideTab, StripPicturesAreOnePixelWideGradients)
{
    const QImage expanded = b8SideTab::ExpandedGradient(), contracted = b8SideTab::ContractedGradient();
    for (const QImage& g : {expanded, contracted}) {
        ASSERT_EQ(g.size(), QSize(1, 23));
        // Row 0 is the dark line, so the fall from light to dark is measured from row 1.
        EXPECT_GT(qBlue(g.pixel(0, 1)), qBlue(g.pixel(0, 21))) << "lighter at the top";
        EXPECT_LT(qGray(g.pixel(0, 0)), qGray(g.pixel(0, 1))) << "dark line at the top";
    }
    EXPECT_GT(qGray(contracted.pixel(0, 11)), qGray(expanded.pixel(0, 11))) << "the contracted one is paler";
}

}  // namespace
