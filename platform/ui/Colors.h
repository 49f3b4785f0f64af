#pragma once
#include <QColor>
#include <cstdint>

namespace platform {

// A Windows colour value: &H00BBGGRR, or a system colour index with the high bit set.
QColor OleColor(uint32_t value);
// Back to &H00BBGGRR.
uint32_t ToOle(const QColor& color);
// Resolves a system colour index to its &H00BBGGRR value; plain values pass unchanged.
uint32_t TranslateColor(uint32_t value);
inline uint32_t RGB(int r, int g, int b)
{
    return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           (static_cast<uint32_t>(b & 0xFF) << 16);
}

// System colour indexes (vbButtonFace = &H8000000F and so on).
enum SystemColor : uint32_t {
    vbScrollBars = 0x80000000u, vbDesktop = 0x80000001u, vbActiveTitleBar = 0x80000002u,
    vbInactiveTitleBar = 0x80000003u, vbMenuBar = 0x80000004u, vbWindowBackground = 0x80000005u,
    vbWindowFrame = 0x80000006u, vbMenuText = 0x80000007u, vbWindowText = 0x80000008u,
    vbTitleBarText = 0x80000009u, vbActiveBorder = 0x8000000Au, vbInactiveBorder = 0x8000000Bu,
    vbApplicationWorkspace = 0x8000000Cu, vbHighlight = 0x8000000Du, vbHighlightText = 0x8000000Eu,
    vbButtonFace = 0x8000000Fu, vbButtonShadow = 0x80000010u, vbGrayText = 0x80000011u,
    vbButtonText = 0x80000012u, vbInactiveCaptionText = 0x80000013u, vb3DHighlight = 0x80000014u,
    vb3DDKShadow = 0x80000015u, vb3DLight = 0x80000016u, vbInfoText = 0x80000017u, vbInfoBackground = 0x80000018u,
};

// Twips per pixel at the screen's logical resolution (15 at 96 DPI).
int TwipsPerPixelX();
int TwipsPerPixelY();
inline int TwipsToPixelsX(int twips) { return twips / TwipsPerPixelX(); }
inline int TwipsToPixelsY(int twips) { return twips / TwipsPerPixelY(); }
inline int PixelsToTwipsX(int px) { return px * TwipsPerPixelX(); }
inline int PixelsToTwipsY(int px) { return px * TwipsPerPixelY(); }

}  // namespace platform
