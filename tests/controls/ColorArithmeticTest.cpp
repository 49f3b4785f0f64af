#include "controls/cmd.h"
#include "platform/ui/Colors.h"

#include <gtest/gtest.h>

using controls::cmd;

namespace {

struct ShiftCase {
    uint32_t color;
    int delta;
    bool blue;
    bool soft;
    uint32_t expected;
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << std::hex << c.color << std::dec << " by " << c.delta; }

class ShiftColorTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftColorTest, GivesTheWorkedValue)
{
    const ShiftCase& c = GetParam();
    EXPECT_EQ(cmd::ShiftColor(c.color, c.delta, c.blue, c.soft), c.expected)
        << std::hex << c.color << " by " << std::dec << c.delta;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ShiftColorTest,
    ::testing::Values(ShiftCase{0xC8D0D4, -64, false, false, 0x889094},  // S(&HC8D0D4, -64)
                      ShiftCase{0xC8D0D4, 48, true, false, 0xFAFFFF},    // SB: blue grows by B*d\192
                      ShiftCase{0xC8D0D4, 48, false, false, 0xF8FFFF},   // channels cut at 255
                      ShiftCase{0xC8D0D4, -9, false, true, 0xC4CCD0},    // soft: -9 \ 2 = -4
                      ShiftCase{0x000000, 31, false, true, 0x0F0F0F},    // soft: 31 \ 2 = 15
                      ShiftCase{0x102030, -64, false, false, 0x000000},  // channels cut at 0
                      ShiftCase{0xF0F0F0, -12, true, false, 0xE1E4E4},   // SB negative: 240*-12\192 = -15
                      ShiftCase{0xF0F0F0, -19, true, false, 0xD9DDDD})); // -23.75 truncates to -23

TEST(LightenColor, WorkedExample) { EXPECT_EQ(cmd::LightenColor(0x800000, 176), 0xD7B0B0u); }

TEST(LightenColor, WhiteStaysWhite) { EXPECT_EQ(cmd::LightenColor(0xFFFFFF, 128), 0xFFFFFFu); }

TEST(RoundEven, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(cmd::RoundEven(-12.5), -12);
    EXPECT_EQ(cmd::RoundEven(-13.5), -14);
    EXPECT_EQ(cmd::RoundEven(8.25), 8);
    EXPECT_EQ(cmd::RoundEven(2.5), 2);
}

TEST(SetColors, SchemeThreeIsTheFixedGreyPalette)
{
    cmd b;
    b.SetColorScheme(3);
    const auto& c = b.Colors();
    EXPECT_EQ(c.Face, 0xC0C0C0u);
    EXPECT_EQ(c.Shadow, 0x808080u);
    EXPECT_EQ(c.Light, 0xDFDFDFu);
    EXPECT_EQ(c.Highlight, 0xFFFFFFu);
    EXPECT_EQ(c.Dark, 0u);
    EXPECT_EQ(c.Text, 0u);
    EXPECT_EQ(c.SelectionBorder, 0x800000u);
    EXPECT_EQ(c.SelectionFill, 0xD1ADADu);
    EXPECT_EQ(c.ThemeFace, 0xF0F0F0u);
}

TEST(SetColors, SchemeTwoDerivesFromBackColor)
{
    cmd b;
    b.SetColorScheme(2);
    b.SetBackColor(0xC0C0C0);
    b.SetForeColor(0x0000FF);
    b.SetForeOver(0x00FF00);
    const auto& c = b.Colors();
    EXPECT_EQ(c.Face, 0xC0C0C0u);
    EXPECT_EQ(c.Shadow, 0x808080u);
    EXPECT_EQ(c.Light, 0xDFDFDFu);
    EXPECT_EQ(c.Highlight, 0xEFEFEFu);
    EXPECT_EQ(c.Dark, 0u);
    EXPECT_EQ(c.SelectionBorder, 0x404040u);
    EXPECT_EQ(c.SelectionFill, 0xC0C0C0u);
    EXPECT_EQ(c.Text, 0x0000FFu);
    EXPECT_EQ(c.TextOver, 0x00FF00u);
}

TEST(SetColors, SoftBevelHalvesTheShifts)
{
    cmd b;
    b.SetColorScheme(2);
    b.SetBackColor(0xC0C0C0);
    b.SetSoftBevel(true);
    EXPECT_EQ(b.Colors().Shadow, 0xA0A0A0u);     // -64 \ 2
    EXPECT_EQ(b.Colors().Light, 0xCFCFCFu);      // 31 \ 2 = 15
    EXPECT_EQ(b.Colors().ThemeFace, 0xD8D8D8u);  // 48 \ 2
}

TEST(SetColors, SchemeOneTakesTheSystemColours)
{
    cmd b;
    b.SetColorScheme(1);
    EXPECT_EQ(b.Colors().Face, platform::TranslateColor(platform::vbButtonFace));
    EXPECT_EQ(b.Colors().Shadow, platform::TranslateColor(platform::vbButtonShadow));
    EXPECT_EQ(b.Colors().SelectionFill, cmd::LightenColor(platform::TranslateColor(platform::vbHighlight), 176));
    // Unknown schemes act as 1.
    b.SetColorScheme(7);
    EXPECT_EQ(b.Colors().Face, platform::TranslateColor(platform::vbButtonFace));
}

TEST(SetColors, StyleThreeBlueScalesItsTheme)
{
    cmd b;
    b.SetColorScheme(2);
    b.SetBackColor(0xC8D0D4);
    b.SetButtonType(3);
    EXPECT_EQ(b.Colors().ThemeFace, 0xFAFFFFu);
    b.SetButtonType(2);
    EXPECT_EQ(b.Colors().ThemeFace, 0xF8FFFFu);
}

}  // namespace
