#include "Helpers.h"
#include "controls/cmd.h"

#include <QMouseEvent>
#include <QTimer>
#include <memory>
#include <vector>

using controls::cmd;

namespace {

struct MouseArgs {
    short button, shift;
    float x, y;
};

// Records what the button raises to its host.
struct Recorder {
    std::vector<MouseArgs> downs, ups, moves;
    std::vector<short> keyDowns, keyUps, keyPresses;
    int clicks = 0, overs = 0, outs = 0;
    QObject context;  // disconnects everything when the recorder goes
    explicit Recorder(cmd& b)
    {
        QObject::connect(&b, &cmd::MouseDown, &context, [this](short& bt, short& s, float& x, float& y) { downs.push_back({bt, s, x, y}); });
        QObject::connect(&b, &cmd::MouseUp, &context, [this](short& bt, short& s, float& x, float& y) { ups.push_back({bt, s, x, y}); });
        QObject::connect(&b, &cmd::MouseMove, &context, [this](short& bt, short& s, float& x, float& y) { moves.push_back({bt, s, x, y}); });
        QObject::connect(&b, &cmd::KeyDown, &context, [this](short& k, short&) { keyDowns.push_back(k); });
        QObject::connect(&b, &cmd::KeyUp, &context, [this](short& k, short&) { keyUps.push_back(k); });
        QObject::connect(&b, &cmd::KeyPress, &context, [this](short& k) { keyPresses.push_back(k); });
        QObject::connect(&b, &cmd::Click, &context, [this] { ++clicks; });
        QObject::connect(&b, &cmd::MouseOver, &context, [this] { ++overs; });
        QObject::connect(&b, &cmd::MouseOut, &context, [this] { ++outs; });
    }
};

class ButtonInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ParkCursor();
        b = new cmd(&w.window);
        b->setObjectName("cmdTest");
        b->SetCaption("Mo&dify Form");
        b->setGeometry(20, 20, 80, 24);
        w.show();
        // The first hover-timer tick, with the cursor away, stops the timer.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !b->OverTimerActive(); }, 5000));
        rec = std::make_unique<Recorder>(*b);
    }
    void TearDown() override { ParkCursor(); }
    void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, pos, b->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(b, &e);
    }
    ActiveWindow w;
    cmd* b = nullptr;
    std::unique_ptr<Recorder> rec;
};

TEST_F(ButtonInput, LeftClickPressesThenReleasesAndClicks)
{
    QTest::mousePress(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 5));
    EXPECT_EQ(b->LastState(), 2);
    ASSERT_EQ(rec->downs.size(), 1u);
    EXPECT_EQ(rec->downs[0].button, 1);
    EXPECT_EQ(rec->downs[0].shift, 1);
    EXPECT_FLOAT_EQ(rec->downs[0].x, 10);
    EXPECT_FLOAT_EQ(rec->downs[0].y, 5);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(b->LastState(), 0);
    EXPECT_EQ(rec->clicks, 1);
}

TEST_F(ButtonInput, RightButtonShowsNoPressedLookAndNoClick)
{
    QTest::mousePress(b, Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_EQ(b->LastState(), 0);
    QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(10, 5));
    ASSERT_EQ(rec->downs.size(), 1u);
    ASSERT_EQ(rec->ups.size(), 1u);
    EXPECT_EQ(rec->downs[0].button, 2);
    EXPECT_EQ(rec->ups[0].button, 2);
    EXPECT_EQ(rec->clicks, 0);
}

TEST_F(ButtonInput, MovesWithMiddleOrTwoButtonsOnlyRaiseMouseMove)
{
    for (Qt::MouseButtons held : {Qt::MouseButtons(Qt::MiddleButton), Qt::MouseButtons(Qt::LeftButton | Qt::RightButton)}) {
        Send(QEvent::MouseMove, QPoint(10, 5), Qt::NoButton, held);
        EXPECT_FALSE(b->IsOver());
        EXPECT_EQ(b->LastState(), 0);
    }
    ASSERT_EQ(rec->moves.size(), 2u);
    EXPECT_EQ(rec->moves[0].button, 4);
    EXPECT_EQ(rec->moves[1].button, 3);
    EXPECT_EQ(rec->overs, 0);
}

TEST_F(ButtonInput, HoverStartsOnceAndEndsWhenTheCursorLeaves)
{
    QTest::mouseMove(b, QPoint(10, 5));
    QTest::mouseMove(b, QPoint(12, 6));
    EXPECT_TRUE(b->IsOver());
    EXPECT_TRUE(b->OverTimerActive());
    EXPECT_EQ(rec->overs, 1);
    ParkCursor();
    // A tick after the cursor left ends the hover; a loaded machine may take a while to run it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !b->OverTimerActive(); }, 5000));
    EXPECT_FALSE(b->IsOver());
    EXPECT_EQ(rec->outs, 1);
}

TEST_F(ButtonInput, LeftDragOffAndBackOn)
{
    QCursor::setPos(b->mapToGlobal(QPoint(10, 5)));
    Send(QEvent::MouseButtonPress, QPoint(10, 5), Qt::LeftButton, Qt::LeftButton);
    QCursor::setPos(b->mapToGlobal(QPoint(200, 100)));
    Send(QEvent::MouseMove, QPoint(200, 100), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(b->LastState(), 0) << "dragged off: normal look";
    QCursor::setPos(b->mapToGlobal(QPoint(10, 5)));
    Send(QEvent::MouseMove, QPoint(10, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(b->LastState(), 2) << "dragged back: pressed look";
    EXPECT_FALSE(b->IsOver());
    Send(QEvent::MouseButtonRelease, QPoint(10, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rec->clicks, 1);
}

TEST_F(ButtonInput, DoubleClickSecondPressIsAMouseDownAtTheOrigin)
{
    Send(QEvent::MouseButtonPress, QPoint(10, 5), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, QPoint(10, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rec->clicks, 1);
    Send(QEvent::MouseButtonDblClick, QPoint(10, 5), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(rec->downs.size(), 2u);
    EXPECT_EQ(rec->downs[1].button, 1);
    EXPECT_EQ(rec->downs[1].shift, 0);
    EXPECT_FLOAT_EQ(rec->downs[1].x, 0);
    EXPECT_FLOAT_EQ(rec->downs[1].y, 0);
    EXPECT_EQ(b->LastState(), 2);
    EXPECT_EQ(QWidget::mouseGrabber(), b);
    Send(QEvent::MouseButtonRelease, QPoint(10, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(b->LastState(), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(rec->clicks, 1);
}

TEST_F(ButtonInput, ARealDoubleClickRaisesItsEventsInOrder)
{
    // Through the window system, as a user's double click arrives.
    std::vector<QString> log;
    QObject::connect(b, &cmd::MouseDown, &rec->context, [&](short& bt, short& s, float& x, float& y) {
        log.push_back(QStringLiteral("down %1 %2 %3 %4").arg(bt).arg(s).arg(x).arg(y));
    });
    QObject::connect(b, &cmd::MouseUp, &rec->context, [&](short& bt, short&, float&, float&) { log.push_back(QStringLiteral("up %1").arg(bt)); });
    QObject::connect(b, &cmd::Click, &rec->context, [&] { log.push_back(QStringLiteral("click")); });
    QTest::mouseDClick(w.window.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, b->geometry().topLeft() + QPoint(10, 5));
    EXPECT_EQ(log, (std::vector<QString>{"down 1 1 10 5", "up 1", "click", "down 1 0 0 0", "up 1"}));
    EXPECT_EQ(b->LastState(), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(ButtonInput, HostChangingButtonInMouseDownChangesWhatTheButtonDoes)
{
    QObject::connect(b, &cmd::MouseDown, [](short& button, short&, float&, float&) { button = 2; });
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(b->LastState(), 0);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(rec->clicks, 0);
}

TEST_F(ButtonInput, SpaceClicksOnRelease)
{
    b->setFocus();
    QTest::keyPress(b, Qt::Key_Space);
    EXPECT_EQ(b->LastState(), 2);
    EXPECT_EQ(rec->clicks, 0);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(b->LastState(), 0);
    EXPECT_EQ(rec->clicks, 1);
    EXPECT_EQ(rec->keyDowns, std::vector<short>{32});
    EXPECT_EQ(rec->keyPresses, std::vector<short>{32});
    EXPECT_EQ(rec->keyUps, std::vector<short>{32});
}

TEST_F(ButtonInput, SpaceThenAnotherKeyGivesNoClick)
{
    b->setFocus();
    QTest::keyPress(b, Qt::Key_Space);
    QTest::keyPress(b, Qt::Key_A);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(rec->clicks, 0);
}

TEST_F(ButtonInput, EnterDoesNotPressTheButton)
{
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(rec->clicks, 0);
    EXPECT_EQ(b->LastState(), 0);
}

TEST_F(ButtonInput, HostSettingKeyCodeToZeroStopsSpaceAndArrows)
{
    auto* next = new cmd(&w.window);
    next->setGeometry(120, 20, 80, 24);
    next->show();
    QObject::connect(b, &cmd::KeyDown, [](short& code, short&) { code = 0; });
    b->setFocus();
    QTest::keyPress(b, Qt::Key_Space);
    EXPECT_EQ(b->LastState(), 0);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(rec->clicks, 0);
    QTest::keyClick(b, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_TRUE(b->hasFocus());
}

struct ArrowCase {
    Qt::Key key;
    int expected;  // index of the button that ends with the focus; start is 1
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << "key " << std::hex << int(c.key); }

class ButtonArrows : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ButtonArrows, MoveTheFocus)
{
    ActiveWindow w;
    cmd* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new cmd(&w.window);
        buttons[i]->setGeometry(10 + 90 * i, 10, 80, 24);
    }
    w.show();
    buttons[1]->setFocus();
    QTest::keyClick(buttons[1], GetParam().key);
    EXPECT_TRUE(buttons[1]->hasFocus()) << "the move is queued, not immediate";
    QApplication::processEvents();
    EXPECT_TRUE(buttons[GetParam().expected]->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Keys, ButtonArrows,
                         ::testing::Values(ArrowCase{Qt::Key_Left, 0}, ArrowCase{Qt::Key_Up, 0}, ArrowCase{Qt::Key_Right, 2},
                                           ArrowCase{Qt::Key_Down, 2}));

// ---- access keys ------------------------------------------------------------

struct AccessCase {
    const char* caption;
    char16_t key;  // 0: none
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << '"' << c.caption << '"'; }

class AccessKeyRule : public ::testing::TestWithParam<AccessCase> {};

TEST_P(AccessKeyRule, FollowsTheAmpersandRule)
{
    cmd b;
    b.SetCaption(QString::fromUtf8(GetParam().caption));
    if (GetParam().key) EXPECT_EQ(b.AccessKey(), QChar(GetParam().key)) << GetParam().caption;
    else EXPECT_TRUE(b.AccessKey().isNull()) << GetParam().caption;
}

INSTANTIATE_TEST_SUITE_P(
    Captions, AccessKeyRule,
    ::testing::Values(AccessCase{"", 0}, AccessCase{"&", 0}, AccessCase{"G", 0}, AccessCase{"Go", 0}, AccessCase{"Go&", 0},
                      AccessCase{"Mo&dify Form", u'd'}, AccessCase{"E&xit", u'x'}, AccessCase{"&Go", u'g'},
                      AccessCase{"Creating && Checking Database...", 0}, AccessCase{"Save && &Close", u'c'},
                      AccessCase{"&&&X", u'x'}, AccessCase{"A && B && &C", 0}, AccessCase{"A &&&& B", 0},
                      AccessCase{"Done &&", 0}, AccessCase{"&9 Nine", u'9'}));

TEST_F(ButtonInput, AccessKeyClicks)
{
    QTest::keyClick(&w.window, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(rec->clicks, 1);
    b->setEnabled(false);
    QTest::keyClick(&w.window, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(rec->clicks, 1);
}

TEST_F(ButtonInput, DefaultAndCancelButtonsTakeEnterAndEscape)
{
    auto* other = new cmd(&w.window);
    other->setGeometry(120, 20, 80, 24);
    other->show();
    Recorder otherRec(*other);
    b->SetDefault(true);
    other->SetCancel(true);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(rec->clicks, 1);
    QTest::keyClick(b, Qt::Key_Escape);
    EXPECT_EQ(otherRec.clicks, 1);
}

// ---- check-box mode ---------------------------------------------------------

TEST_F(ButtonInput, CheckBoxModeTogglesOnEveryKindOfClick)
{
    b->SetCheckBoxBehaviour(true);
    bool valueAtClick = false;
    QObject::connect(b, &cmd::Click, [&] { valueAtClick = b->Value(); });
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(b->Value());
    EXPECT_TRUE(valueAtClick) << "inverted before Click";
    EXPECT_EQ(b->LastState(), 2) << "ticked shows pressed";
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(b->LastState(), 0);
    QTest::keyClick(&w.window, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(b->Value());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(b->LastState(), 0);
    EXPECT_EQ(rec->clicks, 4);
}

// ---- the hover timer after creation -----------------------------------------

TEST(ButtonTimer, FirstTickRaisesOneMouseOutUnlessTheCursorIsOver)
{
    // The window is up before the buttons exist, and the cursor is placed
    // before the event loop runs again: no tick can come before it.
    ActiveWindow w;
    w.show();
    cmd under(&w.window), away(&w.window);
    under.setGeometry(10, 10, 80, 24);
    away.setGeometry(10, 50, 80, 24);
    under.show();
    away.show();
    Recorder recUnder(under), recAway(away);
    int ticksUnder = 0, ticksAway = 0;
    for (auto [button, ticks] : {std::pair{&under, &ticksUnder}, std::pair{&away, &ticksAway}}) {
        auto* timer = button->findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        QObject::connect(timer, &QTimer::timeout, &recUnder.context, [ticks] { ++*ticks; });
    }
    EXPECT_TRUE(under.OverTimerActive());
    EXPECT_TRUE(away.OverTimerActive());
    QCursor::setPos(under.mapToGlobal(QPoint(20, 10)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticksUnder >= 1 && ticksAway >= 1; }, 5000));
    EXPECT_EQ(recAway.outs, 1);
    EXPECT_FALSE(away.OverTimerActive());
    EXPECT_EQ(recUnder.outs, 0);
    EXPECT_TRUE(under.OverTimerActive());
    ParkCursor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !under.OverTimerActive(); }, 5000));
    EXPECT_EQ(recUnder.outs, 1);
    EXPECT_EQ(recAway.outs, 1);
}

// ---- properties -------------------------------------------------------------

TEST(ButtonProperties, FontSizeReadsAsTheNearestWholeNumber)
{
    cmd b;
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    b.setFont(f);
    EXPECT_EQ(b.FontSize(), 8);
    f.setPointSizeF(8.5);
    b.setFont(f);
    EXPECT_EQ(b.FontSize(), 8);
    f.setPointSizeF(9.5);
    b.setFont(f);
    EXPECT_EQ(b.FontSize(), 10);
}

TEST(ButtonProperties, BackColorAtRunTimeLeavesBackOver)
{
    cmd b;
    b.SetColorScheme(2);
    b.SetBackOver(0x00FF00);
    b.SetBackColor(0x0000FF);
    EXPECT_EQ(b.BackOver(), 0x00FF00u);
}

TEST(ButtonProperties, SettersReportTheirBagKeyButFontAttributesDoNot)
{
    cmd b;
    QStringList keys;
    QObject::connect(&b, &cmd::PropertyChanged, [&](const QString& k) { keys << k; });
    b.SetCaption("x");
    b.SetButtonType(3);
    b.SetValue(true);
    b.SetFontBold(true);
    b.SetFontSize(12);
    b.SetFontName("Tahoma");
    EXPECT_EQ(keys, QStringList({"TX", "BTYPE", "VALUE"}));
}

TEST(ButtonProperties, HandPointer)
{
    cmd b;
    b.SetHandPointer(true);
    EXPECT_EQ(b.MousePointer(), 99);
    EXPECT_FALSE(b.MouseIcon().isNull());
    EXPECT_EQ(b.cursor().shape(), Qt::BitmapCursor);
    b.SetHandPointer(false);
    EXPECT_EQ(b.MousePointer(), 1);
    EXPECT_TRUE(b.MouseIcon().isNull());
    EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);
}

TEST(ButtonProperties, VersionAndHandle)
{
    cmd b;
    EXPECT_EQ(b.Version(), "2.0.6 B");
    EXPECT_EQ(b.hwnd(), &b);
}

}  // namespace
