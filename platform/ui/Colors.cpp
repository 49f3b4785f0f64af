#include "platform/ui/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace platform {
namespace {

// The classic Windows values, used where the palette has no role for an index.
uint32_t classic(uint32_t index)
{
    static const uint32_t table[] = {
        RGB(200, 200, 200), RGB(58, 110, 165), RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(0, 0, 0),      RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    };
    return index < std::size(table) ? table[index] : 0;
}

}  // namespace

uint32_t ToOle(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

uint32_t TranslateColor(uint32_t value)
{
    if (!(value & 0x80000000u)) return value & 0x00FFFFFFu;
    const uint32_t index = value & 0xFFu;
    if (!qGuiApp) return classic(index);
    const QPalette p = QGuiApplication::palette();
    switch (index) {
    case 5: return ToOle(p.color(QPalette::Base));
    case 8: return ToOle(p.color(QPalette::Text));
    case 13: return ToOle(p.color(QPalette::Highlight));
    case 14: return ToOle(p.color(QPalette::HighlightedText));
    case 15: return ToOle(p.color(QPalette::Button));
    case 16: return ToOle(p.color(QPalette::Dark));
    case 17: return ToOle(p.color(QPalette::Disabled, QPalette::Text));
    case 18: return ToOle(p.color(QPalette::ButtonText));
    case 20: return ToOle(p.color(QPalette::Light));
    case 21: return ToOle(p.color(QPalette::Shadow));
    case 22: return ToOle(p.color(QPalette::Midlight));
    case 23: return ToOle(p.color(QPalette::ToolTipText));
    case 24: return ToOle(p.color(QPalette::ToolTipBase));
    default: return classic(index);
    }
}

QColor OleColor(uint32_t value)
{
    uint32_t v = TranslateColor(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

static int twipsPerPixel(bool x)
{
    QScreen* s = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    double dpi = s ? (x ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
    if (dpi <= 0) dpi = 96.0;
    int t = static_cast<int>(1440.0 / dpi + 0.5);
    return t > 0 ? t : 15;
}

int TwipsPerPixelX() { return twipsPerPixel(true); }
int TwipsPerPixelY() { return twipsPerPixel(false); }

}  // namespace platform
