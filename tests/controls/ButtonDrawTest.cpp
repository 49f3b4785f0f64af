/*
 * Pins down how cmd paints itself by reading single pixels of its Surface() and comparing them
 * with colours worked out by hand. Grey() builds a button with an empty caption in colour scheme
 * 3; a test then brings it into a look through PreviewLook, mouse events, setEnabled or setFocus
 * and checks pixels, region, focus rectangle, picture place or caption. Colours are written
 * 0xBBGGRR, so pure red is 0x0000FF. The larger suites keep their cases in tables, whose
 * coordinates hold only for the button size their test body uses.
 */
#include "Helpers.h"
#include "controls/Ambient.h"
#include "controls/cmd.h"

#include <QPainter>
#include <map>
#include <memory>

using controls::cmd;
using controls::Picture;

namespace {

// A scheme-3 button (fixed palette) with no caption, so every pixel is the Part's.
// A shown window for buttons that need no window of their own: children get
// their resizes at once, as the drawing expects.
QWidget* Stage()
{
    // Built on the first call rather than at program start, because a QWidget needs the
    // application object. It is never deleted, so it outlives the buttons placed on it.
    static QWidget* stage = [] {
        auto* w = new QWidget;
        w->setGeometry(600, 0, 300, 200);
        w->show();
        return w;
    }();
    return stage;
}

// The caller owns the button although it also has a Qt parent: its destructor takes it out of the
// parent's child list, so it is deleted once. That needs the button to go before the parent, which
// is why tests passing a window declare the window first.
std::unique_ptr<cmd> Grey(int type, int w, int h, QWidget* parent = nullptr)
{
    auto b = std::make_unique<cmd>(parent ? parent : Stage());
    b->SetCaption(QString());
    b->SetColorScheme(3);
    b->SetButtonType(type);
    b->resize(w, h);
    // The stage is already visible, and a child added to a visible parent stays hidden until it is
    // shown. With a caller's own parent the button appears when that window is shown.
    if (!parent) b->show();
    return b;
}

// ExpectPixels takes x and y from the surface's top left corner; PictureLookCase reuses the type
// with offsets from the picture's corner, which may be negative.
struct Px {
    int x, y;
    uint32_t color;
};

void ExpectPixels(const cmd& b, std::initializer_list<Px> pixels, const char* what)
{
    for (const Px& p : pixels)
        EXPECT_EQ(Ole(b.Surface(), p.x, p.y), p.color) << what << " at (" << p.x << ", " << p.y << ")";
}

// The scheme-3 colours from face to darkest edge. They are greys, so swapped red and blue would go
// unseen here; the expectations with tinted colours, such as 0x733C00, catch that.
constexpr uint32_t Face = 0xC0C0C0, Light = 0xDFDFDF, Hi = 0xFFFFFF, Sh = 0x808080, Dk = 0;

// ---- regions ----------------------------------------------------------------

struct RegionCase {
    int type;
    std::vector<QPoint> cut;    // relative to W - 1 / H - 1 when negative
    std::vector<QPoint> kept;
};

// Negative coordinates count back from the far edge, so one table serves several sizes: at width
// 40, -1 becomes 39 and -2 becomes 38. Zero and positive values pass unchanged.
QPoint Resolve(QPoint p, int w, int h) { return {p.x() < 0 ? w + p.x() : p.x(), p.y() < 0 ? h + p.y() : p.y()}; }

// GoogleTest finds this overload by argument type and uses it to name the case in failure output;
// without it the struct would be printed as raw bytes.
void PrintTo(const RegionCase& c, std::ostream* os) { *os << "type " << c.type; }

class RegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionTest, CutsTheStyleCorners)
{
    const RegionCase& c = GetParam();
    // Even, odd and very small sizes: the cut corners must keep their shape and stay at the edges
    // whatever the size.
    for (QSize size : {QSize(40, 20), QSize(75, 23), QSize(13, 9)}) {
        auto b = Grey(c.type, size.width(), size.height());
        const QRegion r = b->ButtonRegion();
        for (QPoint p : c.cut)
            EXPECT_FALSE(r.contains(Resolve(p, size.width(), size.height()))) << "type " << c.type << " " << p.x() << "," << p.y();
        // Guards against an empty region, which would pass every check on cut points. For type 13,
        // whose kept list is empty, this is the only point required to be inside.
        EXPECT_TRUE(r.contains(QPoint(size.width() / 2, size.height() / 2)));
        for (QPoint p : c.kept)
            EXPECT_TRUE(r.contains(Resolve(p, size.width(), size.height()))) << "type " << c.type << " " << p.x() << "," << p.y();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, RegionTest,
    ::testing::Values(
        RegionCase{1, {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}}, {{1, 0}, {0, 1}, {-2, -1}}},
        RegionCase{14, {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}}, {{1, 0}, {0, 1}, {-1, -2}}},
        RegionCase{5, {{0, -1}, {-1, 0}}, {{0, 0}, {-1, -1}}},
        RegionCase{3, {{0, 0}, {1, 0}, {0, 1}, {-2, 0}, {-1, 0}, {-1, 1}, {0, -1}, {1, -1}, {0, -2}, {-2, -1}, {-1, -1}, {-1, -2}},
                   {{1, 1}, {2, 0}, {0, 2}, {-2, -2}, {-3, -1}}},
        RegionCase{4, {{0, 0}, {1, 0}, {0, 1}, {-2, -1}, {-1, -1}, {-1, -2}}, {{1, 1}, {2, 0}}},
        RegionCase{2, {}, {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}}},
        RegionCase{9, {}, {{0, 0}, {-1, -1}}},
        RegionCase{13, {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}, {1, 0}}, {}}));

TEST(ButtonRegion, IsTheWidgetMask)
{
    auto b = Grey(14, 40, 20);
    EXPECT_EQ(b->mask(), b->ButtonRegion());
}

// ---- bevels, frames and gradients -------------------------------------------

TEST(ButtonLooks, StyleTwoNormalIsATwoRingRaisedBevel)
{
    for (QSize s : {QSize(40, 20), QSize(90, 30)}) {
        auto b = Grey(2, s.width(), s.height());
        const int W = s.width(), H = s.height();
        // Where a light and a dark edge meet, the dark one owns the corner: (W - 1, 0) and (0, H -
        // 1) are Dk in the outer ring, (W - 2, 1) and (1, H - 2) are Sh in the inner one.
        ExpectPixels(*b,
                     {{0, 0, Hi}, {0, H / 2, Hi}, {W / 2, 0, Hi}, {W - 2, 0, Hi},  // c1: left and top
                      {W - 1, 0, Dk}, {W - 1, H / 2, Dk}, {W / 2, H - 1, Dk}, {0, H - 1, Dk},  // c2 ends at (-1, b)
                      {1, 1, Light}, {1, H / 2, Light}, {W / 2, 1, Light},
                      {W - 2, 1, Sh}, {W - 2, H / 2, Sh}, {W / 2, H - 2, Sh}, {1, H - 2, Sh},
                      {W / 2, H / 2, Face}},
                     "style 2 normal");
    }
}

TEST(ButtonLooks, StyleTwoPressedIsSunken)
{
    auto b = Grey(2, 40, 20);
    QTest::mousePress(b.get(), Qt::LeftButton, {}, QPoint(20, 10));
    // State 2 is the pressed look. The assertion stops the test here if the press did not arrive,
    // since the pixels below would then only repeat that failure.
    ASSERT_EQ(b->LastState(), 2);
    ExpectPixels(*b, {{0, 10, Dk}, {20, 0, Dk}, {39, 10, Hi}, {20, 19, Hi}, {1, 10, Sh}, {20, 1, Sh}, {38, 10, Light}, {20, 18, Light}},
                 "style 2 pressed");
    QTest::mouseRelease(b.get(), Qt::LeftButton, {}, QPoint(20, 10));
}

TEST(ButtonLooks, StyleTwoShownAsDefaultHasAnInsetBevelAndDarkFrame)
{
    auto b = Grey(2, 40, 20);
    b->SetDefault(true);
    // The default frame pushes the whole bevel in by one pixel. From the left come frame 0, Hi 1
    // and Light 2; from the right frame 39, the bevel's own Dk 38 and Sh 37, so the dark line is
    // two pixels wide on that side.
    ExpectPixels(*b, {{0, 0, Dk}, {0, 10, Dk}, {39, 10, Dk}, {1, 10, Hi}, {20, 1, Hi}, {38, 10, Dk}, {2, 10, Light}, {37, 10, Sh}},
                 "style 2 default");
}

TEST(ButtonLooks, StyleOneIsABevelInsideADarkFrame)
{
    auto b = Grey(1, 40, 20);
    // Both bevel rings share one colour per side here, Hi at 1 and 2 and Sh at 37 and 38, unlike
    // style 2 with its Light inner ring.
    ExpectPixels(*b, {{0, 10, Dk}, {20, 0, Dk}, {39, 10, Dk}, {20, 19, Dk}, {1, 10, Hi}, {20, 1, Hi}, {38, 10, Sh}, {20, 18, Sh},
                      {2, 10, Hi}, {37, 10, Sh}, {20, 10, Face}},
                 "style 1");
}

TEST(ButtonLooks, StyleSixUsesTheSoftLight)
{
    auto b = Grey(6, 40, 20);
    // S shifts each channel by the same amount: 0xDF is 223, plus 8 is 231, which is 0xE7.
    const uint32_t soft = 0xE7E7E7;  // S(&HDFDFDF, 8)
    ExpectPixels(*b, {{0, 10, soft}, {39, 10, Sh}, {1, 10, soft}, {38, 10, Sh}}, "style 6");
}

TEST(ButtonLooks, OutlineStylesSevenAndEight)
{
    auto seven = Grey(7, 40, 20);
    ExpectPixels(*seven, {{0, 10, Hi}, {20, 0, Hi}, {39, 10, Sh}, {20, 19, Sh}, {1, 10, Face}}, "style 7 always outlined");
    auto eight = Grey(8, 40, 20);
    ExpectPixels(*eight, {{0, 10, Face}, {39, 10, Face}}, "style 8 flat until hovered");
    // The first argument is the button state, 0 for up and 2 for pressed, and the second the hover
    // flag, so the look does not depend on where the real cursor is.
    eight->PreviewLook(0, true);
    ExpectPixels(*eight, {{0, 10, Hi}, {39, 10, Sh}}, "style 8 hovered");
}

TEST(ButtonLooks, StyleThreeGradientRows)
{
    // Theme = SB(&HC0C0C0, 48) = &HF0F0F0; row i takes SB(Theme, round(-(25 / H) * i)).
    auto b = Grey(3, 40, 20);
    // SB is not an even shift. Green and red move by the full amount, 0xF0 - 12 = 0xE4 in row 10,
    // while blue falls further, to 0xE1, and so each row needs its own tinted value.
    ExpectPixels(*b,
                 {{20, 4, 0xEAEBEB},    // -5
                  {20, 10, 0xE1E4E4},   // -12.5 rounds to -12
                  {20, 15, 0xD9DDDD},   // -18.75 rounds to -19
                  {0, 10, 0x733C00}, {20, 0, 0x733C00}, {1, 1, 0x7B4D10}, {38, 18, 0x7B4D10}},
                 "style 3");
}

TEST(ButtonLooks, StyleFourteenGradientAndBands)
{
    // Gradient from Highlight (&HFFFFFF) by 58 over the height.
    auto b = Grey(14, 40, 20);
    const uint32_t outer = 0x4E4E4E;  // S(Shadow, -50)
    const uint32_t inner = 0xB7B7B7;  // S(Face, -9)
    // The gradient alone would give row 2 a shift of -5.8, rounded to -6, and so 0xF9F9F9. Hi in
    // rows 2 and 3 and in columns 2 and 3 shows that the bands lie on top of it.
    ExpectPixels(*b,
                 {{20, 4, 0xF3F3F3},    // -11.6 rounds to -12
                  {20, 10, 0xE2E2E2},   // -29
                  {20, 16, 0xD1D1D1},   // -46.4
                  {20, 0, outer}, {0, 10, outer}, {20, 1, inner}, {1, 10, inner},
                  {20, 2, Hi}, {20, 3, Hi}, {2, 10, Hi}, {3, 10, Hi}},
                 "style 14");
}

TEST(ButtonLooks, StyleNineHoverFillAndBorder)
{
    auto b = Grey(9, 40, 20);
    ExpectPixels(*b, {{0, 0, Face}, {20, 10, Face}}, "style 9 flat");
    b->PreviewLook(0, true);
    // In this byte order the border 0x800000 is a dark blue and the fill 0xD1ADAD a pale one;
    // neither comes from the grey palette.
    ExpectPixels(*b, {{0, 0, 0x800000}, {39, 19, 0x800000}, {20, 10, 0xD1ADAD}}, "style 9 hovered");
}

TEST(ButtonLooks, StyleThirteenDisabledShowsNoRing)
{
    auto b = Grey(13, 40, 20);
    b->PreviewLook(0, true);
    EXPECT_EQ(Ole(b->Surface(), 20, 0), Sh) << "ring while hovered";
    // Disabling after the hover shows that the disabled look wins over the ring. Only the drawing
    // goes flat: the region still leaves the corner out.
    b->setEnabled(false);
    ExpectPixels(*b, {{20, 0, Face}, {20, 1, Face}, {20, 10, Face}}, "style 13 disabled");
    EXPECT_FALSE(b->ButtonRegion().contains(QPoint(0, 0)));
}

TEST(ButtonLooks, DisabledStyleThreeIsFlatWithItsFrame)
{
    auto b = Grey(3, 40, 20);
    b->setEnabled(false);
    // SB(Theme, -24), SB(Theme, -84) and SB(Theme, -72) of &HF0F0F0.
    ExpectPixels(*b, {{20, 10, 0xD2D8D8}, {20, 0, 0x879C9C}, {1, 1, 0x96A8A8}}, "style 3 disabled");
}

TEST(ButtonLooks, SchemeTwoHoverDerivesFromBackOverThenGoesBack)
{
    ActiveWindow w;
    cmd b(&w.window);
    b.SetCaption(QString());
    b.SetColorScheme(2);
    b.SetBackColor(0xC0C0C0);
    b.SetBackOver(0x606060);
    b.setGeometry(10, 10, 40, 20);
    // The cursor is parked before the window appears, so that the move onto the button is what
    // makes it hovered, and again at the end for the tests that follow.
    ParkCursor();
    w.show();
    QTest::mouseMove(&b, QPoint(20, 10));
    ASSERT_TRUE(b.IsOver());
    // The hover edges are shifts of BackOver: with 0x60 as face, the outer light edge is 0x60 + 47
    // = 0x8F, the inner one 0x60 + 31 = 0x7F and the inner dark one 0x60 - 64 = 0x20.
    ExpectPixels(b, {{20, 10, 0x606060}, {0, 10, 0x8F8F8F}, {39, 10, 0x000000}, {1, 10, 0x7F7F7F}, {38, 10, 0x202020}},
                 "scheme 2 hover");
    // Still hovered, yet Colors() already reports the normal palette: the hover colours serve the
    // draw and are then put back. Highlight is 0xC0 + 47 = 0xEF, the same shift as above on the
    // normal face.
    EXPECT_EQ(b.Colors().Face, 0xC0C0C0u);
    EXPECT_EQ(b.Colors().Highlight, 0xEFEFEFu);
    ParkCursor();
}

// ---- whole looks, pixel by pixel --------------------------------------------

enum class Look { Normal, Hover, Pressed, Disabled };

// One whole button as text, one character per pixel and one string per row from the top. Each
// string needs ten characters, because the test asserts only the number of rows and then indexes
// into them.
struct LookCase {
    int type;
    Look look;
    std::vector<const char*> rows;                 // 10 x 8; '?' is not checked
    std::vector<std::pair<char, uint32_t>> more;  // colours beyond F, S, L, H and D
};

void PrintTo(const LookCase& c, std::ostream* os)
{
    const char* names[] = {"normal", "hover", "pressed", "disabled"};
    *os << "type " << c.type << " " << names[int(c.look)];
}

class WholeLook : public ::testing::TestWithParam<LookCase> {};

// Each picture was worked out from the drawing steps of the style: frames,
// bevel paths with their end points left out, gradients rounded to even.
TEST_P(WholeLook, MatchesTheWorkedPicture)
{
    const LookCase& c = GetParam();
    // The case's own colours are merged in after these five, so an entry in more that reuses one
    // of the capital letters replaces it for that case.
    std::map<char, uint32_t> legend = {{'F', Face}, {'S', Sh}, {'L', Light}, {'H', Hi}, {'D', Dk}};
    for (auto [k, v] : c.more) legend[k] = v;
    auto b = Grey(c.type, 10, 8);
    // Disabled is a property of the widget and so goes through setEnabled; the other looks are a
    // state and a hover flag. Pressed is drawn without hover, so the two looks stay separate.
    if (c.look == Look::Disabled) b->setEnabled(false);
    else b->PreviewLook(c.look == Look::Pressed ? 2 : 0, c.look == Look::Hover);
    ASSERT_EQ(c.rows.size(), 8u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const char k = c.rows[size_t(y)][x];
            if (k == '?') continue;
            // A letter missing from the legend has to stop the test, because legend[k] would
            // insert it with the value 0, which is the same as Dk and would pass on black pixels.
            ASSERT_TRUE(legend.count(k)) << k;
            EXPECT_EQ(Ole(b->Surface(), x, y), legend[k]) << "at (" << x << ", " << y << ")";
        }
}

// The gradients depend on the height, here 8. For style 3 hover, row 3 shifts by -(25 / 8) x 3 =
// -9.375, rounded to -9, so 'g' has 0xF0 - 9 = 0xE7 in green and red; row 4 gives -12.5, rounded
// to -12, and 'h' has 0xE4. For style 14 disabled, row 4 shifts by 58 / 8 x 4 = 29 and 'c' is
// 0xE2E2E2. A new case at another height needs new numbers.
INSTANTIATE_TEST_SUITE_P(Styles, WholeLook, ::testing::ValuesIn(std::vector<LookCase>{
    {1, Look::Pressed, {"DDDDDDDDDD", "DSSSSSSSHD", "DSSSSSSHHD", "DSSFFFFHHD", "DSSFFFFHHD", "DSHHHHHHHD", "DHHHHHHHHD", "DDDDDDDDDD"},
     {}},
    {1, Look::Disabled, {"DDDDDDDDDD", "DHHHHHHHSD", "DHHHHHHSSD", "DHHFFFFSSD", "DHHFFFFSSD", "DHSSSSSSSD", "DSSSSSSSSD", "DDDDDDDDDD"},
     {}},
    {2, Look::Disabled, {"HHHHHHHHHD", "HLLLLLLLSD", "HLFFFFFFSD", "HLFFFFFFSD", "HLFFFFFFSD", "HLFFFFFFSD", "HSSSSSSSSD", "DDDDDDDDDD"},
     {}},
    {3, Look::Hover, {"aaaaaaaaaa", "abccccccba", "adddddddda", "aefggggfea", "aefhhhhfea", "aeeeeeeeea", "abiiiiiiba", "aaaaaaaaaa"},
     {{'a', 0x733C00}, {'b', 0x7B4D10}, {'c', 0xCEF3FF}, {'d', 0x8CDBFF}, {'e', 0x31B2FF}, {'f', 0x6BCBFF}, {'g', 0xE5E7E7}, {'h', 0xE1E4E4}, {'i', 0x0096E7}}},
    {3, Look::Pressed, {"aaaaaaaaaa", "abccccccba", "acdeeeeefa", "acdgggghfa", "acdiiiihfa", "acdjjjjjfa", "abkkkkkkba", "aaaaaaaaaa"},
     {{'a', 0x733C00}, {'b', 0x7B4D10}, {'c', 0xA7B0B0}, {'d', 0xB2BABA}, {'e', 0xAFB8B8}, {'f', 0xCDD5D5}, {'g', 0xB8C0C0}, {'h', 0xF0F0F0}, {'i', 0xBCC4C4}, {'j', 0xD2DADA}, {'k', 0xD8E0E0}}},
    {4, Look::Normal, {"DDDDDDDDDD", "D??LLLLFDD", "DFHHHHHFSD", "DLHHLLLFSD", "DLHLLLFFSD", "DFFFFFFSSD", "DDSSSSSSDD", "DDDDDDDDDD"},
     {}},
    {4, Look::Pressed, {"DDDDDDDDDD", "DDaaaaaSDD", "DaabbbbSbD", "DabbcccScD", "DabcccSScD", "DSSSSSSSbD", "DDbccccbDD", "DDDDDDDDDD"},
     {{'a', 0x404040}, {'b', 0x606060}, {'c', 0x707070}}},
    {4, Look::Disabled, {"DDDDDDDDDD", "D??LLLLFDD", "DFHHHHHFSD", "DLHHLLLFSD", "DLHLLLFFSD", "DFFFFFFSSD", "DDSSSSSSDD", "DDDDDDDDDD"},
     {}},
    {5, Look::Normal, {"aaaaaaaaaF", "aHHHHHHHbH", "aHccccccaH", "aHccccccaH", "aHccccccaH", "aHccccccaH", "abaaaaaaaH", "FHHHHHHHHH"},
     {{'a', 0x666666}, {'b', 0x9A9A9A}, {'c', 0xCCCCCC}}},
    {5, Look::Pressed, {"aaaaaaaaaF", "abbbbbbbaH", "abbbbbbbaH", "abbbbbbbaH", "abbbbbbbaH", "abbbbbbbaH", "aaaaaaaaaH", "FHHHHHHHHH"},
     {{'a', 0x666666}, {'b', 0x909090}}},
    {5, Look::Disabled, {"SSSSSSSSSS", "SFFFFFFFFS", "SFFFFFFFFS", "SFFFFFFFFS", "SFFFFFFFFS", "SFFFFFFFFS", "SFFFFFFFFS", "SSSSSSSSSS"},
     {}},
    {6, Look::Pressed, {"SSSSSSSSSa", "SSSSSSSSaa", "SSFFFFFFaa", "SSFFFFFFaa", "SSFFFFFFaa", "SSFFFFFFaa", "Saaaaaaaaa", "aaaaaaaaaa"},
     {{'a', 0xE7E7E7}}},
    {6, Look::Disabled, {"aaaaaaaaaS", "aaaaaaaaSS", "aaFFFFFFSS", "aaFFFFFFSS", "aaFFFFFFSS", "aaFFFFFFSS", "aSSSSSSSSS", "SSSSSSSSSS"},
     {{'a', 0xE7E7E7}}},
    {7, Look::Pressed, {"SSSSSSSSSH", "SFFFFFFFFH", "SFFFFFFFFH", "SFFFFFFFFH", "SFFFFFFFFH", "SFFFFFFFFH", "SFFFFFFFFH", "HHHHHHHHHH"},
     {}},
    {7, Look::Disabled, {"HHHHHHHHHS", "HFFFFFFFFS", "HFFFFFFFFS", "HFFFFFFFFS", "HFFFFFFFFS", "HFFFFFFFFS", "HFFFFFFFFS", "SSSSSSSSSS"},
     {}},
    {8, Look::Pressed, {"SSSSSSSSSH", "SFFFFFFFFH", "SFFFFFFFFH", "SFFFFFFFFH", "SFFFFFFFFH", "SFFFFFFFFH", "SFFFFFFFFH", "HHHHHHHHHH"},
     {}},
    {12, Look::Hover, {"HHHHHHHHHD", "HLLLLLLLSD", "HLFFFFFFSD", "HLFFFFFFSD", "HLFFFFFFSD", "HLFFFFFFSD", "HSSSSSSSSD", "DDDDDDDDDD"},
     {}},
    {12, Look::Pressed, {"DDDDDDDDDH", "DSSSSSSSLH", "DSFFFFFFLH", "DSFFFFFFLH", "DSFFFFFFLH", "DSFFFFFFLH", "DLLLLLLLLH", "HHHHHHHHHH"},
     {}},
    {14, Look::Pressed, {"aaaaaaaaaa", "abbbbbbbba", "abbbbbbbHa", "abbbbbbbHa", "abbbbbbbHa", "abbbbbbbHa", "abHHHHHHHa", "aaaaaaaaaa"},
     {{'a', 0x505050}, {'b', 0xB7B7B7}}},
    {14, Look::Disabled, {"aaaaaaaaaa", "abbbbbbbba", "abHHHHHHba", "abHHHHHHba", "abHHccccba", "abHHddddba", "abbbbbbbba", "aaaaaaaaaa"},
     {{'a', 0x4E4E4E}, {'b', 0xB7B7B7}, {'c', 0xE2E2E2}, {'d', 0xDBDBDB}}},
    {9, Look::Pressed, {"aaaaaaaaaa", "aFFFFFFFFa", "aFFFFFFFFa", "aFFFFFFFFa", "aFFFFFFFFa", "aFFFFFFFFa", "aFFFFFFFFa", "aaaaaaaaaa"},
     {{'a', 0x800000}}}
}));

// ---- focus rectangle --------------------------------------------------------

struct FocusCase {
    int type;
    QRect bounds;  // for 60 x 30
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << "type " << c.type; }

class FocusRectTest : public ::testing::TestWithParam<FocusCase> {};

// Finds the focus rectangle without knowing how its line is drawn: the surface is compared before
// and after the button gets the focus, and the box around the changed pixels is the result.
TEST_P(FocusRectTest, RunsOnTheStyleInset)
{
    const FocusCase& c = GetParam();
    ActiveWindow w;
    auto other = Grey(2, 20, 20, &w.window);
    auto b = Grey(c.type, 60, 30, &w.window);
    b->move(30, 30);
    w.show();
    // Another button takes the focus first, so that the earlier image surely shows b without it.
    // If b had the focus from the start, nothing would change and the box would stay empty.
    other->setFocus();
    QApplication::processEvents();
    // A deep copy, so the redraw that comes with the focus cannot reach it.
    const QImage before = b->Surface().copy();
    b->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(b->hasFocus());
    const QImage after = b->Surface();
    // Starts as a null rectangle, which |= treats as nothing, and then grows to enclose each
    // differing pixel. Gaps in a dotted line do no harm as long as each side has a changed pixel.
    QRect changed;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    EXPECT_EQ(changed, c.bounds) << "type " << c.type;
    EXPECT_EQ(b->FocusBounds(), c.bounds);
}

// An inset of 4 leaves 60 - 8 by 30 - 8, so 52 x 22, and an inset of 3 leaves 54 x 24. Style 14 is
// not centred: it starts at 6 but ends 4 pixels short of the far edges, which gives 50 x 20.
INSTANTIATE_TEST_SUITE_P(Styles, FocusRectTest,
                         ::testing::Values(FocusCase{1, QRect(4, 4, 52, 22)}, FocusCase{6, QRect(4, 4, 52, 22)},
                                           FocusCase{7, QRect(3, 3, 54, 24)}, FocusCase{8, QRect(3, 3, 54, 24)},
                                           FocusCase{9, QRect(3, 3, 54, 24)}, FocusCase{12, QRect(3, 3, 54, 24)},
                                           FocusCase{14, QRect(6, 6, 50, 20)}));

TEST(FocusRect, HiddenWhenShowFocusRectIsOff)
{
    ActiveWindow w;
    auto b = Grey(7, 60, 30, &w.window);
    b->SetShowFocusRect(false);
    w.show();
    const QImage before = b->Surface().copy();
    b->setFocus();
    QApplication::processEvents();
    // With the option on, style 7 would show a rectangle at inset 3 here, so an unchanged surface
    // means that no part of it was drawn.
    EXPECT_EQ(b->Surface(), before);
}

// ---- pictures ---------------------------------------------------------------

QImage Solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

TEST(ButtonPictures, OddWidthPictureIsDrawnWithoutSkew)
{
    // 5 x 3 pixels, each distinct; the mask colour pixel stays transparent.
    QImage img(5, 3, QImage::Format_RGB32);
    // Red grows with x and green with y, so no two pixels are alike and a row that slid sideways
    // would show up at once.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) img.setPixel(x, y, qRgb(10 + 40 * x, 20 + 60 * y, 200));
    img.setPixel(2, 1, qRgb(255, 0, 255));
    auto b = Grey(10, 41, 21);
    b->SetMaskColor(0xFF00FF);
    b->SetPictureNormal(Picture::FromBitmap(img));
    const QPoint at = b->PicturePlace();
    // Centred with whole numbers: (41 - 5) / 2 = 18 and (21 - 3) / 2 = 9.
    EXPECT_EQ(at, QPoint(18, 9));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Packs red into the low byte to match Ole: the last pixel, x = 4 and y = 2, has red
            // 170, green 140 and blue 200, which is 0xC88CAA. The masked pixel lets the face
            // through.
            const uint32_t expected = (x == 2 && y == 1) ? Face : (uint32_t(10 + 40 * x) | (uint32_t(20 + 60 * y) << 8) | (200u << 16));
            EXPECT_EQ(Ole(b->Surface(), at.x() + x, at.y() + y), expected) << x << "," << y;
        }
    b->SetUseMaskColor(false);
    EXPECT_EQ(Ole(b->Surface(), at.x() + 2, at.y() + 1), 0xFF00FFu);
}

TEST(ButtonPictures, DarkOnlySilhouetteThresholdIs384)
{
    QImage img(3, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(200, 184, 0));   // 384
    img.setPixel(1, 0, qRgb(200, 185, 0));   // 385
    img.setPixel(2, 0, qRgb(192, 192, 192)); // mask colour
    auto b = Grey(9, 40, 21);
    // When disabled, style 9 paints one flat colour where the channel sum is at most 384 and
    // leaves the rest as face. The colour is the shadow lightened by 13: 0x80 + 13 = 0x8D.
    b->SetPictureNormal(Picture::FromBitmap(img));
    b->setEnabled(false);
    const QPoint at = b->PicturePlace();
    EXPECT_EQ(Ole(b->Surface(), at.x(), at.y()), 0x8D8D8Du);      // S(Shadow, 13)
    EXPECT_EQ(Ole(b->Surface(), at.x() + 1, at.y()), Face);
    EXPECT_EQ(Ole(b->Surface(), at.x() + 2, at.y()), Face);
}

TEST(ButtonPictures, OtherStylesDisabledDrawTwoSilhouettes)
{
    auto b = Grey(2, 40, 21);
    b->SetPictureNormal(Picture::FromBitmap(Solid(4, 4, QColor(10, 10, 10))));
    b->setEnabled(false);
    const QPoint at = b->PicturePlace();
    EXPECT_EQ(Ole(b->Surface(), at.x(), at.y()), Sh);
    // This pixel lies just outside the 4 x 4 picture, so only the shifted silhouette covers it.
    // Where the two overlap the shadow one is on top, as the check before shows.
    EXPECT_EQ(Ole(b->Surface(), at.x() + 4, at.y() + 4), Hi);  // the highlight one, a pixel down and right
}

TEST(ButtonPictures, StyleNineFadesUntilHoveredAndGreyWinsOverFaded)
{
    auto b = Grey(9, 40, 21);
    b->SetPictureNormal(Picture::FromBitmap(Solid(4, 4, QColor(0, 30, 255))));
    const QPoint at = b->PicturePlace();
    // (background + 2 x source) \ 3 on the face.
    EXPECT_EQ(Ole(b->Surface(), at.x(), at.y()), 0xEA5440u);
    b->PreviewLook(0, true);
    EXPECT_EQ(Ole(b->Surface(), at.x() - 1, at.y() - 1), 0xFF1E00u);  // itself, raised by one
    EXPECT_EQ(Ole(b->Surface(), at.x() + 4, at.y() + 4), Sh);        // its shadow
    b->PreviewLook(0, false);
    b->SetUseGreyscale(true);
    b->SetPictureNormal(Picture::FromBitmap(Solid(4, 4, QColor(15, 0, 0))));
    // round(round(15 x 0.3) + 0 + 0): 4.5 goes to 4.
    EXPECT_EQ(Ole(b->Surface(), at.x(), at.y()), 0x040404u);
    b->SetPictureNormal(Picture::FromBitmap(Solid(4, 4, QColor(10, 20, 30))));
    // Each weighted part is rounded before the sum: 10 x 0.3 gives 3, 20 x 0.59 gives 12 and 30 x
    // 0.11 gives 3, together 18 or 0x12.
    EXPECT_EQ(Ole(b->Surface(), at.x(), at.y()), 0x121212u);
}

TEST(ButtonPictures, LargerPictureOverIsCutToTheNormalSize)
{
    auto b = Grey(10, 40, 20);
    b->SetPictureNormal(Picture::FromBitmap(Solid(4, 4, Qt::blue)));
    b->SetPictureOver(Picture::FromBitmap(Solid(8, 8, Qt::red)));
    b->PreviewLook(0, true);
    const QPoint at = b->PicturePlace();
    // The normal picture decides both place and extent. Offset 3 is the last pixel inside its 4 x
    // 4 area; offset 4 belongs to the larger hover picture but must stay face.
    EXPECT_EQ(Ole(b->Surface(), at.x() + 3, at.y() + 3), 0x0000FFu);
    EXPECT_EQ(Ole(b->Surface(), at.x() + 4, at.y()), Face);
    EXPECT_EQ(Ole(b->Surface(), at.x(), at.y() + 4), Face);
}

TEST(ButtonPictures, PictureOverAloneNeverShows)
{
    auto b = Grey(10, 40, 20);
    b->SetPictureOver(Picture::FromBitmap(Solid(8, 8, Qt::red)));
    b->PreviewLook(0, true);
    // ASSERT rather than EXPECT, so that a picture showing by mistake is reported once and not for
    // each pixel it covers.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(Ole(b->Surface(), x, y), Face) << x << "," << y;
}

TEST(ButtonPictures, IconTransparencyTakesTheMaskColour)
{
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixel(1, 1, qRgba(0, 255, 0, 255));
    auto b = Grey(10, 40, 20);
    // No mask colour is set by this test: the icon's own transparent pixels let the face through,
    // and only the opaque one at (1, 1) is painted.
    b->SetPictureNormal(Picture::FromIcon(icon));
    const QPoint at = b->PicturePlace();
    EXPECT_EQ(Ole(b->Surface(), at.x() + 1, at.y() + 1), 0x00FF00u);
    EXPECT_EQ(Ole(b->Surface(), at.x(), at.y()), Face);
}

TEST(ButtonPictures, BlankCaptionCentresThePicture)
{
    auto b = Grey(2, 60, 30);
    b->SetPicturePosition(0);
    b->SetPictureNormal(Picture::FromBitmap(Solid(10, 6, Qt::blue)));
    b->SetCaption("   ");
    // A caption of spaces counts as none, so the position beside the text is ignored and the
    // picture is centred: (60 - 10) / 2 = 25 and (30 - 6) / 2 = 12.
    EXPECT_EQ(b->PicturePlace(), QPoint(25, 12));
    b->SetCaption("Go");
    EXPECT_EQ(b->PicturePlace().x(), b->TextRect().left() - 10 - 4);
}

// A 6 x 6 red picture (green as the hover picture) centred on a 40 x 20 button
// without caption: each case names pixels relative to (PictureLeft, PictureTop).
struct PictureLookCase {
    const char* what;
    int type;
    Look look;
    // The value for SetSpecialEffect: 0 draws none, 1 is raised, 2 is sunken and 3 is a drop
    // shadow.
    int effect;
    bool over;  // with a PictureOver
    std::vector<Px> pixels;
};

void PrintTo(const PictureLookCase& c, std::ostream* os) { *os << c.what; }

class PictureLook : public ::testing::TestWithParam<PictureLookCase> {};

constexpr uint32_t Red = 0x0000FF, Green = 0x00FF00;
// 0xC0 is 192, so the darker pass is 152 = 0x98 and the lighter one 232 = 0xE8.
constexpr uint32_t Darker = 0x989898, Lighter = 0xE8E8E8;  // S(Face, -40), S(Face, 40)

TEST_P(PictureLook, DrawsThePicturesAndTheirEffects)
{
    const PictureLookCase& c = GetParam();
    auto b = Grey(c.type, 40, 20);
    b->SetSpecialEffect(c.effect);
    b->SetPictureNormal(Picture::FromBitmap(Solid(6, 6, QColor(255, 0, 0))));
    if (c.over) b->SetPictureOver(Picture::FromBitmap(Solid(6, 6, QColor(0, 255, 0))));
    // Asserted because the checks below add their offsets to the literal 17 and 7, from (40 - 6) /
    // 2 and (20 - 6) / 2; a picture placed elsewhere would make them all meaningless.
    ASSERT_EQ(b->PicturePlace(), QPoint(17, 7));
    if (c.look == Look::Disabled) b->setEnabled(false);
    else b->PreviewLook(c.look == Look::Pressed ? 2 : 0, c.look == Look::Hover);
    for (const Px& p : c.pixels)
        EXPECT_EQ(Ole(b->Surface(), 17 + p.x, 7 + p.y), p.color) << c.what << " at (" << p.x << ", " << p.y << ")";
}

// The style 9 hover case shows how the layers stack. The lifted picture covers offsets -1 to 4,
// its effect pass lies one pixel further at 0 to 5 and its shadow at 1 to 6. So (5, 0) shows only
// the effect, the fill 0xD1ADAD less 40 per channel, which is 0xA98585; (6, 3) shows only the
// shadow; (7, 3) is bare fill.
INSTANTIATE_TEST_SUITE_P(
    Effects, PictureLook,
    ::testing::ValuesIn(std::vector<PictureLookCase>{
        {"shadow below and right", 2, Look::Normal, 3, false, {{6, 3, Darker}, {3, 6, Darker}, {3, 3, Red}, {-1, 3, Face}, {-1, -1, Face}}},
        {"raised adds the light pass up and left", 2, Look::Normal, 1, false, {{6, 3, Darker}, {-1, 2, Lighter}, {2, -1, Lighter}, {3, 3, Red}}},
        {"sunken swaps the passes", 2, Look::Normal, 2, false, {{6, 3, Lighter}, {-1, 2, Darker}, {3, 3, Red}}},
        {"pressed moves picture and effect by one", 2, Look::Pressed, 3, false,
         {{0, 3, Face}, {1, 1, Red}, {6, 6, Red}, {7, 4, Darker}, {4, 7, Darker}, {1, 7, Face}}},
        {"style 9 hover: lifted picture, shadow and effect on the selection fill", 9, Look::Hover, 3, false,
         {{-1, -1, Red}, {4, 4, Red}, {5, 0, 0xA98585}, {0, 5, 0xA98585}, {6, 3, Sh}, {7, 3, 0xD1ADAD}}},
        {"style 5 pressed stays in place", 5, Look::Pressed, 3, false, {{0, 0, Red}, {6, 3, Darker}, {-1, 3, 0x909090}}},
        {"hover picture in hover", 2, Look::Hover, 0, true, {{0, 0, Green}, {5, 5, Green}}},
        {"hover picture pressed, without effect", 2, Look::Pressed, 3, true, {{1, 1, Green}, {6, 6, Green}, {7, 4, Face}, {0, 0, Face}}},
        {"style 5 hover picture pressed stays in place", 5, Look::Pressed, 0, true, {{0, 0, Green}, {6, 6, 0x909090}}},
        {"style 9 pressed keeps the normal picture", 9, Look::Pressed, 0, true, {{0, 0, Red}}},
        {"style 3 disabled: grey, halves to even (76.5 gives 76)", 3, Look::Disabled, 0, false, {{1, 1, 0x4C4C4C}, {0, 0, 0xD2D8D8}}},
        {"style 9 disabled: dark-only silhouette", 9, Look::Disabled, 0, false, {{0, 0, 0x8D8D8D}, {6, 6, Face}}},
        {"style 6 disabled: shadow silhouette", 6, Look::Disabled, 0, false, {{0, 0, Sh}, {5, 5, Sh}, {6, 6, Face}}},
    }));

// The caption rectangle and the picture place by PicturePosition, on an 80 x 40
// button with a 16 x 12 picture, from the measured caption size.
TEST(ButtonGeometry, CaptionAndPicturePlacesFollowThePosition)
{
    const int W = 80, H = 40, pw = 16, ph = 12;
    // The position indexes both tables below, so their order matters: the picture is left of the
    // caption at 0, right at 1, above at 2, below at 3 and centred behind it at 4.
    for (int pos = 0; pos <= 4; ++pos) {
        auto b = Grey(2, W, H);
        b->SetCaption("Go");
        b->SetPicturePosition(pos);
        b->SetPictureNormal(Picture::FromBitmap(Solid(pw, ph, Qt::blue)));
        const QRect t = b->TextRect();
        const int cw = t.width(), chh = t.height();
        ASSERT_GT(cw, 0);
        // The measuring rectangle's corner, then the centring shift of its right and bottom edges.
        const QPoint corner[] = {{pw + 1, 1}, {1, 1}, {1, ph + 1}, {1, 1}, {1, 1}};
        const int R = corner[pos].x() + cw, B = corner[pos].y() + chh;
        // Only position 1 sets the picture's width aside here, since at 0 the corner already
        // starts beyond it. With a caption 20 wide, position 0 gives R = 37, a shift of 43 / 2 =
        // 21 and a left edge of 38; position 1 gives R = 21, a shift of 39 / 2 = 19 and a left
        // edge of 20.
        const int dx = pos == 1 ? (W - R - pw - 4) / 2 : (W - R) / 2;
        const int dy = pos == 3 ? (H - B - ph - 4) / 2 : (H - B) / 2;
        EXPECT_EQ(t.topLeft(), corner[pos] + QPoint(dx, dy)) << "position " << pos;
        // The picture keeps 4 pixels from the caption sideways but 2 above or below it, although
        // the vertical shift for position 3 reserves 4. The two numbers must not be merged into
        // one.
        const QPoint place[] = {{t.left() - pw - 4, (H - ph) / 2},
                                {t.left() + cw + 4, (H - ph) / 2},
                                {(W - pw) / 2, t.top() - ph - 2},
                                {(W - pw) / 2, t.top() + chh + 2},
                                {(W - pw) / 2, (H - ph) / 2}};
        EXPECT_EQ(b->PicturePlace(), place[pos]) << "position " << pos;
    }
}

// Where the caption's passes fall: the centre of the pixels of one exact colour
// around the caption, and how many there are.
struct Pass {
    int count = 0;
    double x = 0, y = 0;
};

Pass PassOf(const cmd& b, uint32_t color)
{
    Pass p;
    // Widened by three pixels so that passes shifted out of the caption rectangle are still
    // counted.
    const QRect r = b.TextRect().adjusted(-3, -3, 3, 3);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Ole(b.Surface(), x, y) == color) ++p.count, p.x += x, p.y += y;
    // Without a match the centre stays at (0, 0) instead of dividing by zero, so a caller has to
    // check count before it uses x or y.
    if (p.count) p.x /= p.count, p.y /= p.count;
    return p;
}

struct CaptionEffectCase {
    int type;
    Look look;
    uint32_t darker, lighter;  // S(base, -40) and S(base, 40)
};

void PrintTo(const CaptionEffectCase& c, std::ostream* os) { *os << "type " << c.type; }

class CaptionEffect : public ::testing::TestWithParam<CaptionEffectCase> {};

TEST_P(CaptionEffect, PassesLieOnePixelEachSideInTheBaseShifts)
{
    const CaptionEffectCase& c = GetParam();
    for (int fx : {1, 2, 3}) {
        auto b = Grey(c.type, 140, 44);
        QFont f = b->Font();
        f.setPixelSize(22);
        f.setBold(true);
        f.setStyleStrategy(QFont::NoAntialias);  // every pass in its exact colour
        b->setFont(f);
        b->SetCaption("WMW");
        b->SetSpecialEffect(fx);
        b->PreviewLook(0, c.look == Look::Hover);
        // The text, black and so 0, covers most of the two shifted passes and leaves just a rim of
        // each in view. Comparing the centres of what remains tells on which side a pass was
        // drawn.
        const Pass text = PassOf(*b, 0), dark = PassOf(*b, c.darker), light = PassOf(*b, c.lighter);
        ASSERT_GT(text.count, 20);
        ASSERT_GT(dark.count, 5) << "effect " << fx;
        if (fx == 3) {
            EXPECT_EQ(light.count, 0) << "a drop shadow has one pass";
            EXPECT_GT(dark.x, text.x);
            EXPECT_GT(dark.y, text.y);
            // With no light pass its centre is (0, 0), so the comparisons below would say nothing
            // about a drop shadow.
            continue;
        }
        ASSERT_GT(light.count, 5) << "effect " << fx;
        // Raised: dark below right, light above left; sunken the other way round.
        const Pass& lowerRight = fx == 1 ? dark : light;
        const Pass& upperLeft = fx == 1 ? light : dark;
        EXPECT_GT(lowerRight.x, text.x) << "effect " << fx;
        EXPECT_GT(lowerRight.y, text.y) << "effect " << fx;
        EXPECT_LT(upperLeft.x, text.x) << "effect " << fx;
        EXPECT_LT(upperLeft.y, text.y) << "effect " << fx;
    }
}

// Each base is shifted by 40 per channel and capped: the theme colour 0xF0 gives 0xC8 below, and
// 240 + 40 = 280 stops at 0xFF above.
INSTANTIATE_TEST_SUITE_P(Bases, CaptionEffect,
                         ::testing::Values(CaptionEffectCase{2, Look::Normal, 0x989898, 0xE8E8E8},  // the face
                                           CaptionEffectCase{3, Look::Normal, 0xC8C8C8, 0xFFFFFF},  // the theme colour
                                           CaptionEffectCase{9, Look::Hover, 0xA98585, 0xF9D5D5}));  // the selection fill

bool HasDarkPixel(const QImage& img, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qRed(img.pixel(x, y)) + qGreen(img.pixel(x, y)) + qBlue(img.pixel(x, y)) < 150) return true;
    return false;
}

TEST(ButtonCaption, StyleTenDrawsNoCaptionButPositionFourDrawsItOverThePicture)
{
    auto b = Grey(10, 80, 30);
    b->SetCaption("WWW");
    // The whole button can be searched because style 10 draws no dark frame that would be taken
    // for text.
    EXPECT_FALSE(HasDarkPixel(b->Surface(), b->rect()));
    b->SetPicturePosition(4);
    b->SetPictureNormal(Picture::FromBitmap(Solid(60, 24, QColor(255, 255, 0))));
    EXPECT_TRUE(HasDarkPixel(b->Surface(), b->TextRect()));
}

TEST(ButtonCaption, PressedCaptionMovesOnePixel)
{
    auto b = Grey(7, 80, 30);
    b->SetCaption("Go");
    const QRect normal = b->TextRect();
    // Taken before the press as the reference. The comparison one pixel down and right is exact
    // because style 7 has a flat face behind the caption; on a gradient the rows would differ.
    const QImage up = b->Surface().copy(normal);
    QTest::mousePress(b.get(), Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_EQ(b->Surface().copy(normal.translated(1, 1)), up);
    QTest::mouseRelease(b.get(), Qt::LeftButton, {}, QPoint(40, 15));
}

// ---- state of drawing -------------------------------------------------------

TEST(ButtonDrawing, HeightZeroDrawsNothingUntilItGetsAHeight)
{
    auto b = Grey(2, 40, 20);
    QTest::mousePress(b.get(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(b->LastState(), 2);
    b->resize(40, 0);
    b->SetCaption("x");
    // LastState follows the drawing and not the mouse: at height 0 the new caption draws nothing,
    // so the state of the last real draw remains.
    EXPECT_EQ(b->LastState(), 2);
    b->resize(40, 20);
    // The first draw with a height shows the normal look, although the test has not released the
    // mouse.
    EXPECT_EQ(b->LastState(), 0);
    EXPECT_EQ(Ole(b->Surface(), 0, 10), Hi);
}

TEST(ButtonDrawing, DisableRefreshHoldsDrawingUntilRefresh)
{
    auto b = Grey(2, 40, 20);
    const QImage before = b->Surface().copy();
    b->DisableRefresh();
    b->SetBackColor(0x0000FF);
    b->SetColorScheme(2);
    // Both setters are held back, so the old pixels must still match. Refresh then draws them
    // together, with the face taken from BackColor under scheme 2.
    EXPECT_EQ(b->Surface(), before);
    b->Refresh();
    EXPECT_EQ(Ole(b->Surface(), 20, 10), 0x0000FFu);
}

TEST(ButtonDrawing, ValueWithoutCheckBoxModeChangesNothing)
{
    auto b = Grey(2, 40, 20);
    const QImage before = b->Surface().copy();
    // No check box behaviour is switched on here, so a true value must neither redraw the button
    // as pressed nor change its state.
    b->SetValue(true);
    EXPECT_EQ(b->Surface(), before);
    EXPECT_EQ(b->LastState(), 0);
}

TEST(ButtonDrawing, StyleElevenTakesTheParentsPixelsAndKeepsThemUntilRefresh)
{
    ActiveWindow w;
    QWidget panel(&w.window);
    panel.setGeometry(0, 0, 200, 100);
    // A child widget does not paint its palette background by default; without this the green
    // would not be among the panel's pixels for the button to take.
    panel.setAutoFillBackground(true);
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 0));
    panel.setPalette(pal);
    // Declared after its parent on purpose: locals are destroyed in reverse order, so the button
    // leaves the panel before the panel would delete its children.
    cmd b(&panel);
    b.SetCaption(QString());
    b.SetColorScheme(3);
    b.setGeometry(10, 10, 40, 20);
    b.SetButtonType(11);
    w.show();
    EXPECT_EQ(Ole(b.Surface(), 20, 10), 0x008000u);
    // The background taken earlier is 40 pixels wide. After the resize x = 30 still comes from it,
    // while x = 50 lies beyond its edge and shows the face until Refresh takes the parent's pixels
    // again.
    b.resize(60, 20);
    EXPECT_EQ(Ole(b.Surface(), 30, 10), 0x008000u);
    EXPECT_EQ(Ole(b.Surface(), 50, 10), Face) << "old background until Refresh";
    b.Refresh();
    EXPECT_EQ(Ole(b.Surface(), 50, 10), 0x008000u);
}

}  // namespace

namespace {

TEST(ButtonDrawing, InADesignerStyleElevenStillTakesTheParentsPixelsAndStyleFiveTurnsBold)
{
    ActiveWindow w;
    // False puts the window into designer mode. Unlike the test above, the type is set only after
    // the window is shown, so the parent's pixels must be taken at that moment.
    controls::SetUserMode(&w.window, false);
    QWidget panel(&w.window);
    panel.setGeometry(0, 0, 200, 100);
    panel.setAutoFillBackground(true);
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 160));
    panel.setPalette(pal);
    cmd b(&panel);
    b.SetCaption(QString());
    b.SetColorScheme(3);
    b.setGeometry(10, 10, 40, 20);
    w.show();
    b.SetButtonType(11);
    EXPECT_EQ(Ole(b.Surface(), 20, 10), 0xA00000u);
    EXPECT_FALSE(b.FontBold());
    b.SetButtonType(5);
    EXPECT_TRUE(b.FontBold());
    controls::SetUserMode(&w.window, true);
    // Cleared by hand first, because the bold font from the designer step would otherwise still be
    // there and say nothing about the second SetButtonType.
    b.SetFontBold(false);
    b.SetButtonType(5);
    EXPECT_FALSE(b.FontBold()) << "bold only in a designer";
}

TEST(ButtonDrawing, AButtonWithoutWidthDrawsWithoutComplaint)
{
    // The message handler is a plain function pointer, so the lambda cannot capture and needs a
    // static list. It is cleared because a repeated run in the same process would find the old
    // messages.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { messages << m; });
    {
        // A painter opened on an image without width makes Qt print a warning, which the handler
        // would collect. The inner block also destroys the button while the handler is in place,
        // so messages from its end are caught too.
        auto b = Grey(2, 0, 20);
        b->SetCaption("&Go");
        // The image's pixels are never set, which does not matter: the only pixel checked lies on
        // the button's left edge, away from the picture.
        b->SetPictureNormal(Picture::FromBitmap(QImage(4, 4, QImage::Format_RGB32)));
        b->setEnabled(false);
        b->resize(30, 20);
        EXPECT_EQ(Ole(b->Surface(), 0, 10), Hi) << "drawn once it has a width";
    }
    // The handler applies to the whole process, so it is put back before the result is judged and
    // the next test runs.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST(ButtonCaption, StyleFourteenShownAsDefaultDrawsItsCaptionBold)
{
    // Stays untouched as the reference, with the same style, size and caption as the button that
    // is made default.
    auto plain = Grey(14, 90, 30);
    plain->SetCaption("Search");
    auto def = Grey(14, 90, 30);
    def->SetCaption("Search");
    def->SetDefault(true);
    EXPECT_FALSE(def->FontBold()) << "the font goes back after the draw";
    EXPECT_NE(def->Surface(), plain->Surface());
    def->SetDefault(false);
    // Identical pixels show that neither the bold font nor the rest of the default look is left
    // behind.
    EXPECT_EQ(def->Surface(), plain->Surface());
}

}  // namespace
