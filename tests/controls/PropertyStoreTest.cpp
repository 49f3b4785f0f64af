#include "Helpers.h"
#include "controls/PropertyBag.h"
#include "controls/b8SideTab.h"
#include "controls/cmd.h"
#include "platform/ui/Colors.h"

using controls::b8SideTab;
using controls::cmd;
using controls::Picture;
using controls::PropertyBag;

namespace {

const QStringList kButtonKeys = {"BTYPE", "TX",    "ENAB",  "FONT",   "COLTYPE", "FOCUSR", "BCOL",  "BCOLO",
                                 "FCOL",  "FCOLO", "MCOL",  "MPTR",   "MICON",   "PICN",   "PICH",  "UMCOL",
                                 "SOFT",  "PICPOS", "NGREY", "FX",    "HAND",    "CHECK",  "VALUE"};

TEST(ButtonStore, WritesAllTwentyThreeKeysInOrderWithTheirTypes)
{
    cmd b;
    PropertyBag bag;
    b.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), kButtonKeys);
    EXPECT_TRUE(std::holds_alternative<int32_t>(*bag.find("BTYPE")));
    EXPECT_TRUE(std::holds_alternative<int32_t>(*bag.find("BCOL")));
    EXPECT_TRUE(std::holds_alternative<int16_t>(*bag.find("MPTR")));
    EXPECT_TRUE(std::holds_alternative<QString>(*bag.find("TX")));
    EXPECT_TRUE(std::holds_alternative<bool>(*bag.find("VALUE")));
    EXPECT_TRUE(std::holds_alternative<QFont>(*bag.find("FONT")));
    EXPECT_TRUE(std::holds_alternative<Picture>(*bag.find("PICN")));
}

TEST(ButtonStore, ReadsTheKeysInTheirOrder)
{
    cmd b;
    PropertyBag bag;
    b.ReadProperties(bag);
    EXPECT_EQ(bag.ReadLog(), kButtonKeys);
}

TEST(ButtonStore, MissingKeysTakeTheDefaults)
{
    cmd b;
    b.SetCaption("old");
    PropertyBag empty;
    b.ReadProperties(empty);
    EXPECT_EQ(b.ButtonType(), 2);
    EXPECT_EQ(b.Caption(), "");
    EXPECT_TRUE(b.Enabled());
    EXPECT_EQ(b.ColorScheme(), 1);
    EXPECT_TRUE(b.ShowFocusRect());
    EXPECT_EQ(b.BackColor(), platform::TranslateColor(platform::vbButtonFace));
    EXPECT_EQ(b.BackOver(), b.BackColor());
    EXPECT_EQ(b.ForeColor(), platform::TranslateColor(platform::vbButtonText));
    EXPECT_EQ(b.MaskColor(), 0xC0C0C0u);
    EXPECT_TRUE(b.UseMaskColor());
    EXPECT_FALSE(b.CheckBoxBehaviour());
    EXPECT_EQ(b.MousePointer(), 1) << "HAND False sets the arrow";
}

TEST(ButtonStore, OverColoursDefaultToTheValuesJustRead)
{
    PropertyBag bag;
    bag.WriteColor("BCOL", 0x123456);
    bag.WriteColor("FCOL", 0x000080);
    cmd b;
    b.ReadProperties(bag);
    EXPECT_EQ(b.BackOver(), 0x123456u);
    EXPECT_EQ(b.ForeOver(), 0x000080u);
}

TEST(ButtonStore, HandFalseOverridesStoredPointerAndPicture)
{
    PropertyBag bag;
    bag.Write("MPTR", int16_t(11));
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::black);
    bag.Write("MICON", Picture::FromIcon(icon));
    bag.Write("HAND", false);
    cmd b;
    b.ReadProperties(bag);
    EXPECT_EQ(b.MousePointer(), 1);
    EXPECT_TRUE(b.MouseIcon().isNull());
}

TEST(ButtonStore, RoundTripsThroughTheSavedForm)
{
    cmd a;
    a.SetButtonType(9);
    a.SetCaption("E&xit");
    a.SetColorScheme(2);
    a.SetBackColor(0x00FF00);
    a.SetBackOver(0x0000FF);
    a.SetCheckBoxBehaviour(true);
    a.SetValue(true);
    a.SetPicturePosition(2);
    a.SetHandPointer(false);  // as every stored instance: pointer 1
    QImage img(5, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    a.SetPictureNormal(Picture::FromBitmap(img));
    PropertyBag out;
    a.WriteProperties(out);
    bool ok = false;
    const PropertyBag in = PropertyBag::Load(out.Save(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(in, out);
    cmd b;
    b.ReadProperties(in);
    EXPECT_EQ(b.ButtonType(), 9);
    EXPECT_EQ(b.Caption(), "E&xit");
    EXPECT_EQ(b.AccessKey(), QChar('x'));
    EXPECT_EQ(b.BackOver(), 0x0000FFu);
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(b.PictureNormal().width(), 5);
    PropertyBag again;
    b.WriteProperties(again);
    EXPECT_EQ(again, out);
}

TEST(PropertyBagForm, BadInputGivesAnEmptyBag)
{
    PropertyBag good;
    good.Write("TX", QStringLiteral("x"));
    const QByteArray saved = good.Save();
    for (const QByteArray& bad : {QByteArray(), QByteArray("not a bag"), saved.left(saved.size() - 2)}) {
        bool ok = true;
        const PropertyBag bag = PropertyBag::Load(bad, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(bag.Keys().isEmpty());
    }
}

TEST(PropertyBagForm, TypedReadsConvertNumbersAndRefuseText)
{
    PropertyBag bag;
    bag.Write("N", int16_t(7));
    bag.Write("T", QStringLiteral("seven"));
    bag.WriteColor("C", 0x80000008u);
    EXPECT_EQ(bag.ReadInt32("N", 0), 7);
    EXPECT_EQ(bag.ReadInt32("T", 3), 3);
    EXPECT_EQ(bag.ReadColor("C", 0), 0x80000008u);
    EXPECT_EQ(bag.ReadText("n", "none"), "none") << "a number is not a text";
    EXPECT_TRUE(bag.Contains("n")) << "keys ignore case";
}

TEST(PropertyBagForm, WriteWithDefaultDropsTheDefaultValue)
{
    PropertyBag bag;
    bag.Write("A", true, true);
    bag.Write("B", int16_t(5), int16_t(0));
    EXPECT_EQ(bag.Keys(), QStringList{"B"});
    bag.Write("B", int16_t(0), int16_t(0));
    EXPECT_TRUE(bag.Keys().isEmpty());
}

// ---- the caption bar ------------------------------------------------------

const QStringList kBarKeys = {"Caption",   "Font",      "FontBold",   "FontItalic",          "FontName",
                              "FontSize",  "FontStrikethru", "FontUnderline", "ForeColor", "MaxHeight",
                              "Expanded",  "ResizeAni", "BorderColor", "AutoExpand", "Enabled",
                              "ContractedForeColor", "ExpandedForeColor", "BackColor"};

TEST(SideTabStore, ReadsInOrderAndStoresOnlyWhatDiffersFromTheWriteDefaults)
{
    QWidget host;
    b8SideTab bar(&host);
    PropertyBag empty;
    bar.ReadProperties(empty);
    EXPECT_EQ(empty.ReadLog(), kBarKeys);
    EXPECT_EQ(bar.Caption(), "b8SideTab");
    EXPECT_EQ(bar.ForeColor(), 0x30A0B8u);
    EXPECT_EQ(bar.BorderColor(), 0x80000008u);
    EXPECT_TRUE(bar.ResizeAni());
    EXPECT_TRUE(bar.AutoExpand());

    QFont tahoma("Tahoma");
    tahoma.setPointSizeF(8.25);
    tahoma.setBold(true);
    bar.setFont(tahoma);
    bar.SetCaption("Category");
    bar.SetForeColor(0xFFFFFF);
    PropertyBag bag;
    bar.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), QStringList({"Caption", "Font", "FontBold", "FontName", "FontSize", "ForeColor"}));
    EXPECT_FLOAT_EQ(bag.ReadSingle("FontSize", 0), 8.25f);

    b8SideTab other(&host);
    other.ReadProperties(bag);
    EXPECT_EQ(other.Caption(), "Category");
    EXPECT_TRUE(other.FontBold());
    EXPECT_EQ(other.ForeColor(), 0xFFFFFFu);
}

TEST(SideTabStore, LoadingSetsTheFlagButNotTheLookOrHeight)
{
    QWidget host;
    b8SideTab bar(&host);
    bar.SetHeight(345);
    PropertyBag bag;
    bag.Write("Expanded", true);
    bag.WriteColor("ForeColor", 0x00FF00);
    bar.ReadProperties(bag);
    EXPECT_TRUE(bar.Expanded());
    EXPECT_EQ(bar.Height(), 345);
    EXPECT_TRUE(bar.ShowsExpandedLook());
    EXPECT_EQ(bar.ForeColor(), 0x00FF00u);
}

TEST(SideTabStore, StoredEnabledIsTheBarsFlagOnly)
{
    QWidget host;
    b8SideTab bar(&host);
    QWidget inside(&bar);
    PropertyBag bag;
    bag.Write("Enabled", false);
    bar.ReadProperties(bag);
    EXPECT_FALSE(bar.Enabled());
    EXPECT_TRUE(inside.isEnabled()) << "contained controls keep their own state";
    bar.setEnabled(true);
    bar.setEnabled(false);
    EXPECT_FALSE(inside.isEnabled()) << "the let passes it on";
}

}  // namespace
