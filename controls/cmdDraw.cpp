// The button's drawing: colours, geometry, region and the fourteen looks.
// Everything is drawn into an off-screen image that keeps its pixels between
// repaints; the primitives hit exactly the pixels of the classic drawing
// services (1-pixel pens, end points excluded, no antialiasing).
#include "controls/cmd.h"

#include "platform/ui/Colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace controls {

namespace {

// Red sits in the low byte and blue in the third: 0x733C00 becomes red 0, green 60, blue 115. The
// top byte is dropped, so a system colour index has to go through TranslateColor before it gets
// here.
QColor qc(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// These three are in qc's byte order and do not follow the colour scheme: the outline and the
// corner dots of style 3, and the frame that style 5 puts round its text under focus.
constexpr uint32_t kFrame3 = 0x733C00;
constexpr uint32_t kDots3 = 0x7B4D10;
constexpr uint32_t kFocus5 = 0xCC9999;

}  // namespace

// Keeps one painter open on the surface for the length of a draw. DrawButton gives it a block of
// its own, so the painter ends before the widget is asked to update. The image is held by
// reference and must outlive this object.
class cmd::Canvas {
public:
    explicit Canvas(QImage& image) : image_(image), p_(&image)
    {
        p_.setRenderHint(QPainter::Antialiasing, false);
        p_.setRenderHint(QPainter::TextAntialiasing, true);
    }
    QPainter& painter() { return p_; }
    QImage& image() { return image_; }

    void fill(int x, int y, int w, int h, uint32_t c)
    {
        // Callers pass sizes such as W - 4, which fall to zero or below on a tiny button; those
        // draw nothing.
        if (w <= 0 || h <= 0) return;
        p_.fillRect(QRect(x, y, w, h), qc(c));
    }
    void frame(int x, int y, int w, int h, uint32_t c)
    {
        if (w <= 0 || h <= 0) return;
        // The outline lies wholly inside the box: at (0, 0) with size 10 by 5 the bottom is row 4
        // and the right edge column 9.
        fill(x, y, w, 1, c);
        fill(x, y + h - 1, w, 1, c);
        fill(x, y, 1, h, c);
        fill(x + w - 1, y, 1, h, c);
    }
    void pixel(int x, int y, uint32_t c) { fill(x, y, 1, 1, c); }
    // From (x1, y1) to (x2, y2), the end point excluded.
    void line(int x1, int y1, int x2, int y2, uint32_t c)
    {
        // The start pixel is painted whichever way the line runs. From x = 5 to 8 that gives 5, 6,
        // 7; from 8 to 5 it gives 8, 7, 6, hence the + 1 in the reversed case. Equal end points
        // paint nothing.
        if (y1 == y2) {
            if (x1 < x2) fill(x1, y1, x2 - x1, 1, c);
            else if (x1 > x2) fill(x2 + 1, y1, x1 - x2, 1, c);
            return;
        }
        if (x1 == x2) {
            if (y1 < y2) fill(x1, y1, 1, y2 - y1, c);
            else fill(x1, y2 + 1, 1, y1 - y2, c);
            return;
        }
        // Bresenham's steps for slanted lines. From (1, 2) to (2, 0), dx is 1, dy is -2 and err
        // starts at -1; the loop sets (1, 2) and (2, 1), then stops on reaching (2, 0).
        const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
        const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
        int err = dx + dy, x = x1, y = y1;
        while (x != x2 || y != y2) {
            pixel(x, y, c);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }
    // The ellipse inscribed in (x, y, x + w, y + h) with a 2-pixel ring.
    void ellipse(int x, int y, int w, int h, uint32_t pen, uint32_t brush)
    {
        if (w <= 0 || h <= 0) return;
        p_.save();
        p_.setPen(QPen(qc(pen), 2));
        p_.setBrush(qc(brush));
        // The pen is centred on the outline, so pulling the box in by 1 on each side keeps the
        // whole ring within the given bounds.
        p_.drawEllipse(QRectF(x + 1, y + 1, w - 2, h - 2));
        p_.restore();
    }
    // A path of 1-pixel lines, each segment excluding its end point.
    void moveTo(int x, int y) { cx_ = x, cy_ = y; }
    void lineTo(int x, int y, uint32_t c)
    {
        // The pixel at a joint is left out by the segment ending there and painted by the next
        // one, so a corner takes the colour of the segment that leaves it.
        line(cx_, cy_, x, y, c);
        moveTo(x, y);
    }

private:
    QImage& image_;
    QPainter p_;
    int cx_ = 0, cy_ = 0;
};

// ---- colour arithmetic ------------------------------------------------------

int cmd::RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

uint32_t cmd::ShiftColor(uint32_t c, int d, bool blueScaled, bool softBevel)
{
    // Integer division drops the fraction toward zero: a shift of -9 becomes -4.
    if (softBevel) d /= 2;
    int r = int(c & 0xFF) + d;
    int g = int((c >> 8) & 0xFF) + d;
    const int b0 = int((c >> 16) & 0xFF);
    // Blue-scaled, the shift grows with the blue already present: with d = 48, blue 96 becomes 120
    // instead of 144, and blue 0 stays 0. At blue 192 both ways agree.
    int b = blueScaled ? b0 + (b0 * d) / 192 : b0 + d;
    // Channels are clamped before packing, as a value outside 0 to 255 would spill into its
    // neighbour. A positive shift can only overshoot at the top and a negative one at the bottom,
    // so one test per direction is enough.
    if (d > 0) {
        r = std::min(r, 255), g = std::min(g, 255), b = std::min(b, 255);
    } else if (d < 0) {
        r = std::max(r, 0), g = std::max(g, 0), b = std::max(b, 0);
    }
    return uint32_t(r) + 256u * uint32_t(g) + 65536u * uint32_t(b);
}

uint32_t cmd::LightenColor(uint32_t c, int a)
{
    // Moves a channel toward 255 in proportion to the room left: with a = 176, 0 becomes 176, 120
    // becomes 176 + 9480 / 255 = 213, and 255 stays 255.
    auto ch = [&](int v) { return std::min(255, a + (v * (255 - a)) / 255); };
    return uint32_t(ch(int(c & 0xFF))) + 256u * uint32_t(ch(int((c >> 8) & 0xFF))) +
           65536u * uint32_t(ch(int((c >> 16) & 0xFF)));
}

// Also the way back after a hover draw: DrawButton fills colors_ from backOver_ for one draw and
// then calls this to restore the plain set.
void cmd::SetColors() { SetColorsFrom(backColor_); }

void cmd::SetColorsFrom(uint32_t back)
{
    using platform::TranslateColor;
    // Built in a local and assigned whole at the end. The argument back matters only to scheme 2;
    // the other schemes take their face elsewhere.
    DrawingColors c;
    uint32_t face = 0;
    switch (colorScheme_) {
    case 2:
        face = TranslateColor(back);
        // Every shade hangs on the face. For 0xC0C0C0 without soft bevel, Shadow is 0x808080,
        // Light 0xDFDFDF, Highlight 0xEFEFEF and Dark 0. S halves the shifts when softBevel_ is
        // set, so a change of that flag needs SetColors.
        c.Shadow = S(face, -64);
        c.Light = S(face, 31);
        c.Highlight = S(face, 47);
        c.Dark = S(face, -192);
        c.Text = TranslateColor(foreColor_);
        c.TextOver = TranslateColor(foreOver_);
        c.SelectionBorder = S(face, -128);
        c.SelectionFill = face;
        break;
    case 3:
        face = 0xC0C0C0;
        c.Shadow = 0x808080;
        c.Light = 0xDFDFDF;
        c.Highlight = 0xFFFFFF;
        c.Dark = 0;
        c.Text = c.TextOver = 0;
        c.SelectionBorder = 0x800000;
        c.SelectionFill = 0xD1ADAD;
        break;
    case 4: {
        // The container's own colours.
        const QWidget* p = parentWidget();
        // A button without a parent falls back to its own palette. The parent can change later,
        // which is why changeEvent calls SetColors on a parent change.
        const QPalette pal = p ? p->palette() : palette();
        face = platform::ToOle(pal.color(p ? p->backgroundRole() : QPalette::Window));
        c.Shadow = S(face, -64);
        c.Light = S(face, 31);
        c.Highlight = S(face, 47);
        c.Dark = S(face, -192);
        c.Text = c.TextOver = platform::ToOle(pal.color(p ? p->foregroundRole() : QPalette::WindowText));
        c.SelectionBorder = TranslateColor(platform::vbHighlight);
        c.SelectionFill = LightenColor(c.SelectionBorder, 176);
        break;
    }
    // Scheme 1 and any value without a case of its own use the system colours.
    default:
        face = TranslateColor(platform::vbButtonFace);
        c.Shadow = TranslateColor(platform::vbButtonShadow);
        c.Light = TranslateColor(platform::vb3DLight);
        c.Highlight = TranslateColor(platform::vb3DHighlight);
        c.Dark = TranslateColor(platform::vb3DDKShadow);
        c.Text = c.TextOver = TranslateColor(platform::vbButtonText);
        c.SelectionBorder = TranslateColor(platform::vbHighlight);
        c.SelectionFill = LightenColor(c.SelectionBorder, 176);
        break;
    }
    c.Face = face;
    c.Mask = TranslateColor(maskColor_);
    // Depends on the style, since only style 3 scales its blue; SetButtonType therefore has to
    // renew the colours.
    c.ThemeFace = ShiftColor(face, 48, buttonType_ == 3, softBevel_);
    colors_ = c;
}

// ---- geometry ---------------------------------------------------------------

void cmd::resizeStep()
{
    if (isCapturing_) return;
    // W and H are what the drawing and the geometry work with, and they are refreshed only here.
    // They have to be set before the calls below.
    W = width();
    H = height();
    focusBounds_ = {0, 0, W, H};
    // The focus outline keeps clear of the style's edge. On an 80 by 24 button, style 2 gets 4 to
    // 76 across and 4 to 20 down; style 14 starts with 5 to 75 and 5 to 19, and the move below
    // makes that 6 to 76 and 6 to 20.
    const int inset = (buttonType_ >= 7 && buttonType_ <= 13) ? 3 : buttonType_ == 14 ? 5 : 4;
    focusBounds_ = {inset, inset, W - inset, H - inset};
    if (buttonType_ == 14) focusBounds_ = focusBounds_.moved(1, 1);
    CalcTextRects();
    MakeButtonRegion();
    if (H != 0) DrawButton(0, true);
}

void cmd::MakeButtonRegion()
{
    // Style 13 is an ellipse and the others start as the full rectangle, from which the switch
    // takes single corner pixels: one at each corner for 1 and 14, two opposite corners for 5,
    // three at each corner for 3 and 4.
    QRegion r = buttonType_ == 13 ? QRegion(0, 0, W, H, QRegion::Ellipse) : QRegion(0, 0, W, H);
    auto cut = [&](int x, int y) { r -= QRegion(x, y, 1, 1); };
    switch (buttonType_) {
    case 1: case 14:
        cut(0, 0), cut(W - 1, 0), cut(0, H - 1), cut(W - 1, H - 1);
        break;
    case 5:
        cut(0, H - 1), cut(W - 1, 0);
        break;
    case 3: case 4:
        cut(0, 0), cut(1, 0), cut(0, 1);
        cut(W - 2, 0), cut(W - 1, 0), cut(W - 1, 1);
        cut(0, H - 1), cut(1, H - 1), cut(0, H - 2);
        cut(W - 2, H - 1), cut(W - 1, H - 1), cut(W - 1, H - 2);
        break;
    default: break;
    }
    // Kept besides the window mask because mouseReleaseEvent tests the release point against it.
    // Both must come from the same shape.
    region_ = r;
    // The region now belongs to the window.
    if (W > 0 && H > 0) setMask(r);
    else clearMask();
}

void cmd::CalcPictureSize()
{
    // Only the normal picture sets the size. DrawPictures uses this box for the hover picture as
    // well, which is neither scaled nor given a layout of its own, so a larger one is cropped to
    // it.
    pictureWidth_ = pictureNormal_.width();
    pictureHeight_ = pictureNormal_.height();
}

void cmd::CalcTextRects()
{
    // First p, the area the picture leaves to the caption: position 0 keeps room at the left, 1 at
    // the right, 2 above and 3 below. Any other position reserves nothing.
    const int pw = pictureWidth_, ph = pictureHeight_;
    GRect p;
    switch (picturePosition_) {
    case 0: p = {pw + 1, 1, W - 2, H - 2}; break;
    case 1: p = {1, 1, W - pw - 2, H - 2}; break;
    case 2: p = {1, ph + 1, W - 2, H - 2}; break;
    case 3: p = {1, 1, W - 2, H - ph - 2}; break;
    default: p = {1, 1, W - 2, H - 2}; break;
    }
    // Measured as the caption will be drawn: wrapped at words, prefixes shown.
    QSize size(0, 0);
    if (!caption_.isEmpty()) {
        const QFontMetrics fm(font_);
        // On a tiny button p can turn inside out, so its width and height are held at zero or
        // more. The flags must agree with those in drawText, or the measured box would not fit the
        // drawn text.
        const QRect br = fm.boundingRect(QRect(p.left, p.top, std::max(p.right - p.left, 0), std::max(p.bottom - p.top, 0)),
                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, caption_);
        size = br.size();
    }
    GRect t = {p.left, p.top, p.left + size.width(), p.top + size.height()};
    captionWidth_ = t.right - t.left;
    captionHeight_ = t.bottom - t.top;
    const int R = t.right, B = t.bottom;
    // Centres caption and picture as a pair. With W = 100, a 16-pixel picture at the left and a
    // 40-pixel caption, p.left is 17 and R is 57, so dx = 21: the caption spans 38 to 78 and the
    // picture starts at 38 - 16 - 4 = 18.
    int dx = (W - R) / 2, dy = (H - B) / 2;
    // With the picture at the right, its width and the gap of 4 are not yet part of R and are
    // taken off here. For the same sizes R is 41 and dx = 19: caption 20 to 60, picture 64 to 80.
    if (picturePosition_ == 1) dx = (W - R - pw - 4) / 2;
    if (picturePosition_ == 3) dy = (H - B - ph - 4) / 2;
    textRect_ = t.moved(dx, dy);
    textRectPressed_ = textRect_.moved(1, 1);
    // The picture is placed relative to textRect_, so it follows each new measurement of the
    // caption.
    CalcPicturePosition();
}

void cmd::CalcPicturePosition()
{
    if (pictureNormal_.isNull() && pictureOver_.isNull()) return;
    const int pw = pictureWidth_, ph = pictureHeight_;
    QString trimmed = caption_;
    while (trimmed.startsWith(u' ')) trimmed.remove(0, 1);
    while (trimmed.endsWith(u' ')) trimmed.chop(1);
    int pos = picturePosition_;
    // A caption of nothing but spaces counts as empty: with no text to stand beside, the picture
    // is centred. Positions outside 0 to 3 are centred too.
    if (trimmed.isEmpty() || pos < 0 || pos > 3) pos = 4;
    switch (pos) {
    case 0: pictureLeft_ = textRect_.left - pw - 4, pictureTop_ = (H - ph) / 2; break;
    case 1: pictureLeft_ = textRect_.right + 4, pictureTop_ = (H - ph) / 2; break;
    case 2: pictureLeft_ = (W - pw) / 2, pictureTop_ = textRect_.top - ph - 2; break;
    case 3: pictureLeft_ = (W - pw) / 2, pictureTop_ = textRect_.bottom + 2; break;
    default: pictureLeft_ = (W - pw) / 2, pictureTop_ = (H - ph) / 2; break;
    }
}

void cmd::CaptureBackground()
{
    // Any failure leaves the old copy; the flag always ends False.
    isCapturing_ = true;
    const QSize size = this->size();
    // A button without area keeps its previous copy. While isCapturing_ is set, resizeEvent and
    // resizeStep return at once, so a resize during the capture cannot start a draw.
    if (!size.isEmpty()) {
        QImage img(size, QImage::Format_RGB32);
        if (QWidget* p = parentWidget()) {
            // The plain fill comes first, for pixels the rendering may leave alone. The region is
            // the button's place in the parent and the target offset is (0, 0), so the copy can
            // later be drawn at the button's own origin.
            img.fill(p->palette().color(p->backgroundRole()));
            // The parent's own pixels under the button, without its other children.
            p->render(&img, QPoint(0, 0), QRegion(geometry()), QWidget::DrawWindowBackground);
        } else {
            img.fill(qc(colors_.Face));
        }
        background_ = img;
    }
    isCapturing_ = false;
}

// ---- the draw ---------------------------------------------------------------

void cmd::DrawButton(int state, bool force)
{
    // A checked button looks pressed whatever state the caller asks for. This comes before the
    // comparison below so that lastState_ holds the state really drawn.
    if (checkBox_ && value_) state = 2;
    // Only the state and the caption are compared. A change of colour, font, hover, focus or
    // picture goes unnoticed here, so callers pass force for those.
    if (!force && state == lastState_ && caption_ == lastCaption_) return;
    // Leaves before lastState_ is written, so a draw that was held back does not count as done. H
    // must not be 0 because gradient divides by it.
    if (!isShown_ || H == 0) return;
    // Recorded before the drawing starts, as DrawCaptionEffect reads lastState_ during it.
    lastState_ = state;
    lastCaption_ = caption_;
    if (surface_.size() != QSize(W, H)) surface_ = QImage(W, H, QImage::Format_RGB32);
    // A button without width has no pixels to draw on.
    if (surface_.isNull()) return;
    surface_.fill(0);
    const bool hover2 = colorScheme_ == 2 && isOver_;
    // Under scheme 2 the hover look is the same drawing with shades derived from backOver_.
    // colors_ is exchanged for this one draw only and put back after it.
    if (hover2) SetColorsFrom(backOver_);
    {
        Canvas g(surface_);
        g.fill(0, 0, W, H, colors_.Face);
        if (enabled_) {
            if (state == 2) {
                drawPressed(g);
                DrawPictures(g, 1);
            } else {
                drawNormal(g);
                DrawPictures(g, 0);
            }
        } else {
            drawDisabled(g);
            DrawPictures(g, 2);
        }
    }
    if (hover2) SetColors();
    update();
}

void cmd::gradient(Canvas& g, uint32_t c, int k, bool down, bool blue)
{
    // The shift grows with each row and ends at -k. With H = 20 and k = 25, q is 1.25, so the rows
    // get -1, -2 (from -2.5), -4 and so on to -25.
    const float q = float(k) / float(H);
    for (int i = 1; i <= H; ++i) {
        const int m = RoundEven(double(-q * float(i)));
        // Downward the rows are 1 to H: row H falls outside the surface, and row 0 keeps the face
        // colour until the caller's frame covers it. Upward they run from H - 1 to 0, which puts
        // the darkest row at the top.
        const int y = down ? i : H - i;
        g.line(0, y, W, y, blue ? SB(c, m) : S(c, m));
    }
}

namespace {
// DrawFrame: the two-ring bevel path.
template <class G>
void bevelPath(G& g, int W, int H, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, int k, bool outerOnly)
{
    // With k = 0 the outer ring lies on the button's edge. With k = -1 it moves in by one pixel,
    // leaving the edge to a frame: for 80 by 24 it runs from 1 to 78 across and 1 to 22 down. c1
    // and c3 go left and top, c2 and c4 right and bottom.
    const int i = std::abs(k), r = W + k - 1, b = H + k - 1;
    g.moveTo(i, b);
    g.lineTo(i, i, c1);
    g.lineTo(r, i, c1);
    g.lineTo(r, b, c2);
    // Ending at i - 1 lets the run reach column i, so the bottom-left corner, first painted in c1,
    // ends in c2. The top-right corner is c2 as well, since the top run stops short of it.
    g.lineTo(i - 1, b, c2);
    if (outerOnly) return;
    g.moveTo(i + 1, b - 1);
    g.lineTo(i + 1, i + 1, c3);
    g.lineTo(r - 1, i + 1, c3);
    g.lineTo(r - 1, b - 1, c4);
    g.lineTo(i, b - 1, c4);
}
}  // namespace

void cmd::DrawFocus(Canvas& g)
{
    if (!showFocusRect_ || !hasFocus_) return;
    const GRect& f = focusBounds_;
    // Call this once the pixels under the outline are final: the dots are inverted copies of what
    // is there, and a later fill would cover them.
    if (f.right <= f.left || f.bottom <= f.top) return;
    // Every other pixel of the outline, inverted once.
    QSet<QPair<int, int>> dots;
    for (int x = f.left; x < f.right; x += 2) dots.insert({x, f.top}), dots.insert({x, f.bottom - 1});
    for (int y = f.top; y < f.bottom; y += 2) dots.insert({f.left, y}), dots.insert({f.right - 1, y});
    QImage& img = g.image();
    // The two loops can meet at the corners; the set keeps each pixel once, since a second
    // inversion would bring the old colour back. The mask flips colour but not alpha, so
    // 0xFFC0C0C0 becomes 0xFF3F3F3F.
    for (const auto& d : dots) {
        if (d.first < 0 || d.second < 0 || d.first >= img.width() || d.second >= img.height()) continue;
        const QRgb v = img.pixel(d.first, d.second) ^ 0x00FFFFFF;
        g.painter().fillRect(QRect(d.first, d.second, 1, 1), QColor::fromRgb(v));
    }
}

void cmd::drawPressed(Canvas& g)
{
    const DrawingColors& c = colors_;
    const uint32_t Face = c.Face, Light = c.Light, Hi = c.Highlight, Sh = c.Shadow, Dk = c.Dark;
    auto bevel = [&](uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, int k, bool outer) {
        bevelPath(g, W, H, c1, c2, c3, c4, k, outer);
    };
    // Later calls paint over earlier ones, so the order inside each case is part of the look.
    // Fills and gradients have to come before the caption, and edges follow it so that long text
    // cannot cover them.
    switch (buttonType_) {
    case 1:
        DrawCaption(g, 2);
        bevel(Sh, Hi, Sh, Hi, -1, false);
        g.frame(0, 0, W, H, Dk);
        DrawFocus(g);
        break;
    case 2:
        DrawCaption(g, 2);
        if (showFocusRect_ && displayAsDefault()) {
            g.frame(0, 0, W, H, Dk);
            g.frame(1, 1, W - 2, H - 2, Sh);
            DrawFocus(g);
        } else {
            bevel(Dk, Hi, Sh, Light, 0, false);
        }
        break;
    case 3: {
        // The raised look turned over: the base is darker by 32 and the gradient runs upward, so
        // the darkest row is at the top. The edge lines are shades of that base, dark at top and
        // left and lighter at bottom and right.
        const uint32_t base = SB(c.ThemeFace, -32);
        gradient(g, base, 25, false, true);
        DrawCaption(g, 2);
        g.frame(0, 0, W, H, kFrame3);
        g.pixel(1, 1, kDots3), g.pixel(1, H - 2, kDots3), g.pixel(W - 2, 1, kDots3), g.pixel(W - 2, H - 2, kDots3);
        g.line(2, H - 2, W - 2, H - 2, SB(base, 16));
        g.line(1, H - 3, W - 2, H - 3, SB(base, 10));
        g.line(W - 2, 2, W - 2, H - 2, SB(base, 5));
        g.line(W - 3, 3, W - 3, H - 3, c.ThemeFace);
        g.line(2, 1, W - 2, 1, SB(base, -32));
        g.line(1, 2, W - 2, 2, SB(base, -24));
        g.line(1, 2, 1, H - 2, SB(base, -32));
        g.line(2, 2, 2, H - 2, SB(base, -22));
        break;
    }
    case 4: {
        g.fill(1, 1, W - 2, H - 2, S(Sh, -16));
        const uint32_t theme = colors_.ThemeFace;
        // For style 4, DrawCaptionEffect derives its shades from ThemeFace. It is set to the
        // darker fill for this one caption, so the effect matches what lies under it, and then
        // restored.
        colors_.ThemeFace = S(Sh, -16);
        DrawCaption(g, 2);
        colors_.ThemeFace = theme;
        g.frame(0, 0, W, H, Dk);
        g.frame(1, 1, W - 2, H - 2, S(Sh, -64));
        g.frame(2, 2, W - 4, H - 4, S(Sh, -32));
        g.pixel(2, 2, S(Sh, -64));
        g.pixel(3, 3, S(Sh, -32));
        g.pixel(1, 1, Dk), g.pixel(1, H - 2, Dk), g.pixel(W - 2, 1, Dk), g.pixel(W - 2, H - 2, Dk);
        g.line(W - 3, 1, W - 3, H - 3, Sh);
        g.line(1, H - 3, W - 2, H - 3, Sh);
        g.pixel(W - 4, H - 4, Sh);
        g.line(W - 2, 3, W - 2, H - 2, S(Sh, -16));
        g.line(3, H - 2, W - 2, H - 2, S(Sh, -16));
        g.line(W - 2, H - 3, W - 4, H - 1, S(Sh, -32));
        g.pixel(2, H - 2, S(Sh, -32));
        g.pixel(W - 2, 2, S(Sh, -32));
        break;
    }
    case 5:
        g.fill(1, 1, W - 2, H - 2, S(Sh, 16));
        g.frame(0, 0, W - 1, H - 1, S(Sh, -26));
        g.line(W - 1, 1, W - 1, H, Hi);
        g.line(1, H - 1, W - 1, H - 1, Hi);
        // Drawn at textRect_ instead of the shifted rectangle: in this style the caption does not
        // move when pressed, and DrawPictures leaves the picture in place as well.
        drawText(g, textRect_, c.TextOver);
        if (hasFocus_ && showFocusRect_)
            g.frame(textRect_.left - 2, textRect_.top - 1, captionWidth_ + 4, captionHeight_ + 2, kFocus5);
        break;
    case 6:
        DrawCaption(g, 2);
        bevel(Sh, S(Light, 8), Sh, S(Light, 8), 0, false);
        DrawFocus(g);
        break;
    case 7: case 8:
        DrawCaption(g, 2);
        bevel(Sh, Hi, 0, 0, 0, true);
        DrawFocus(g);
        break;
    case 12:
        DrawCaption(g, 2);
        bevel(Dk, Hi, Sh, Light, 0, false);
        DrawFocus(g);
        break;
    case 9:
        // Deeper than the fill of the normal hover look. Outside scheme 2 the border colour is
        // lightened by 128 here and by 176 there, so a channel of 0 gives 128 against 176.
        if (isOver_)
            g.fill(0, 0, W, H, colorScheme_ == 2 ? S(c.SelectionFill, -32) : LightenColor(c.SelectionBorder, 128));
        DrawCaption(g, 2);
        g.frame(0, 0, W, H, c.SelectionBorder);
        DrawFocus(g);
        break;
    case 11:
        // Covers the face fill with the captured parent pixels. While there is no capture the face
        // colour stays.
        if (!background_.isNull()) g.painter().drawImage(0, 0, background_);
        DrawCaption(g, 2);
        DrawFocus(g);
        break;
    case 13:
        g.ellipse(0, 0, W, H, Dk, S(Face, -32));
        DrawCaption(g, 2);
        break;
    case 14:
        g.fill(1, 1, W, H, S(Face, -9));
        g.frame(0, 0, W, H, S(Sh, -48));
        g.line(2, H - 2, W - 2, H - 2, Hi);
        g.line(W - 2, 2, W - 2, H - 1, Hi);
        DrawCaption(g, 7);
        DrawFocus(g);
        break;
    // A style without a case adds no edge of its own and leaves the face fill.
    default: break;
    }
}

void cmd::drawNormal(Canvas& g)
{
    const DrawingColors& c = colors_;
    const uint32_t Face = c.Face, Light = c.Light, Hi = c.Highlight, Sh = c.Shadow, Dk = c.Dark;
    // Doubles as DrawCaption's state number: 0 takes the normal text colour, 1 the hover one.
    const int h = isOver_ ? 1 : 0;
    auto bevel = [&](uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, int k, bool outer) {
        bevelPath(g, W, H, c1, c2, c3, c4, k, outer);
    };
    switch (buttonType_) {
    case 1:
        DrawCaption(g, h);
        bevel(Hi, Sh, Hi, Sh, -1, false);
        g.frame(0, 0, W, H, Dk);
        DrawFocus(g);
        break;
    case 2:
        DrawCaption(g, h);
        // The default button gets an extra dark frame, and its bevel moves in by one pixel (k =
        // -1) to make room for it.
        if (displayAsDefault() && showFocusRect_) {
            bevel(Hi, Dk, Light, Sh, -1, false);
            DrawFocus(g);
            g.frame(0, 0, W, H, Dk);
        } else {
            bevel(Hi, Dk, Light, Sh, 0, false);
        }
        break;
    case 3: {
        const uint32_t T = c.ThemeFace;
        gradient(g, T, 25, true, true);
        DrawCaption(g, h);
        g.frame(0, 0, W, H, kFrame3);
        g.pixel(1, 1, kDots3), g.pixel(1, H - 2, kDots3), g.pixel(W - 2, 1, kDots3), g.pixel(W - 2, H - 2, kDots3);
        uint32_t e[5] = {0, 0, 0, 0, 0};
        bool edged = true;
        // Hover wins over focus and default. Its five shades are orange (0x31B2FF is red 255,
        // green 178, blue 49), the other set is blue; without either, the edges are shades of the
        // theme colour.
        if (isOver_) {
            const uint32_t v[5] = {0x31B2FF, 0x96E7, 0xCEF3FF, 0x8CDBFF, 0x6BCBFF};
            std::copy(v, v + 5, e);
        } else if ((hasFocus_ || displayAsDefault()) && showFocusRect_) {
            const uint32_t v[5] = {0xE7AE8C, 0xEF826B, 0xFFE7CE, 0xF7D7BD, 0xF0D1B5};
            std::copy(v, v + 5, e);
        } else {
            edged = false;
        }
        if (edged) {
            g.frame(1, 2, W - 2, H - 4, e[0]);
            g.line(2, H - 2, W - 2, H - 2, e[1]);
            g.line(2, 1, W - 2, 1, e[2]);
            g.line(1, 2, W - 1, 2, e[3]);
            g.line(2, 3, 2, H - 3, e[4]);
            g.line(W - 3, 3, W - 3, H - 3, e[4]);
        } else {
            // Without a highlight the edge lines model a raised button: darker than the theme
            // colour at the bottom and right, lighter along the top.
            g.line(2, H - 2, W - 2, H - 2, SB(T, -48));
            g.line(1, H - 3, W - 2, H - 3, SB(T, -32));
            g.line(W - 2, 2, W - 2, H - 2, SB(T, -36));
            g.line(W - 3, 3, W - 3, H - 3, SB(T, -24));
            g.line(2, 1, W - 2, 1, SB(T, 16));
            g.line(1, 2, W - 2, 2, SB(T, 10));
            g.line(1, 2, 1, H - 2, SB(T, -5));
            g.line(2, 3, 2, H - 3, SB(T, -10));
        }
        break;
    }
    case 4:
        g.fill(1, 1, W - 2, H - 2, Light);
        // drawDisabled hands style 4 to this method, so the disabled caption has to be chosen
        // here.
        DrawCaption(g, enabled_ ? h : 3);
        g.frame(0, 0, W, H, Dk);
        g.pixel(1, 1, Dk), g.pixel(1, H - 2, Dk), g.pixel(W - 2, 1, Dk), g.pixel(W - 2, H - 2, Dk);
        g.line(1, 2, 2, 0, Face);
        g.line(3, 2, W - 3, 2, Hi);
        g.line(2, 2, 2, H - 3, Hi);
        g.pixel(3, 3, Hi);
        g.line(W - 3, 1, W - 3, H - 3, Face);
        g.line(1, H - 3, W - 3, H - 3, Face);
        g.pixel(W - 4, H - 4, Face);
        g.line(W - 2, 2, W - 2, H - 2, Sh);
        g.line(2, H - 2, W - 2, H - 2, Sh);
        g.pixel(W - 3, H - 3, Sh);
        break;
    case 5:
        g.fill(1, 1, W - 1, H - 1, S(Face, 12));
        DrawCaption(g, h);
        g.frame(1, 1, W - 1, H - 1, Hi);
        g.frame(0, 0, W - 1, H - 1, S(Sh, -26));
        g.pixel(1, H - 2, S(Sh, 26));
        g.pixel(W - 2, 1, S(Sh, 26));
        // Style 5 marks focus by a frame round the caption, 2 pixels clear at the sides and 1
        // above and below, in place of the dotted outline.
        if (hasFocus_ && showFocusRect_)
            g.frame(textRect_.left - 2, textRect_.top - 1, captionWidth_ + 4, captionHeight_ + 2, kFocus5);
        break;
    case 6:
        DrawCaption(g, h);
        bevel(S(Light, 8), Sh, S(Light, 8), Sh, 0, false);
        DrawFocus(g);
        break;
    case 7:
        DrawCaption(g, h);
        bevel(Hi, Sh, 0, 0, 0, true);
        DrawFocus(g);
        break;
    case 8:
        DrawCaption(g, h);
        if (isOver_) bevel(Hi, Sh, 0, 0, 0, true);
        DrawFocus(g);
        break;
    case 12:
        DrawCaption(g, h);
        if (isOver_) bevel(Hi, Dk, Light, Sh, 0, false);
        DrawFocus(g);
        break;
    case 9:
        // The fill starts at (1, 1) and runs past the far edges, where the surface clips it. Row 0
        // and column 0 are covered by the border drawn after the caption.
        if (isOver_) g.fill(1, 1, W, H, c.SelectionFill);
        DrawCaption(g, h);
        if (isOver_) g.frame(0, 0, W, H, c.SelectionBorder);
        DrawFocus(g);
        break;
    case 11:
        if (!background_.isNull()) g.painter().drawImage(0, 0, background_);
        DrawCaption(g, h);
        DrawFocus(g);
        break;
    case 13:
        g.ellipse(0, 0, W, H, isOver_ ? Sh : Face, Face);
        DrawCaption(g, h);
        break;
    case 14:
        if (isOver_) g.fill(0, 0, W, H, Light);
        else gradient(g, Hi, 58, true, false);
        if (displayAsDefault()) {
            // The default button's caption is bold; the font goes back afterwards.
            const bool bold = font_.bold();
            // SetFontBold ends in a forced DrawButton, which would start this draw again from
            // within. With isShown_ false that call returns at once. Setting it back to true is
            // right because DrawButton reaches this code only while it is true.
            isShown_ = false;
            // Also measures the text rectangles again, so the bold caption is centred by its own
            // width; the second call brings back the rectangles of the normal font.
            SetFontBold(true);
            DrawCaption(g, h);
            SetFontBold(bold);
            isShown_ = true;
        } else {
            DrawCaption(g, h);
        }
        g.frame(0, 0, W, H, S(Sh, -50));
        g.frame(1, 1, W - 2, H - 2, S(Face, -9));
        g.fill(2, 2, W - 4, 2, Hi);
        g.fill(2, 4, 2, H - 6, Hi);
        DrawFocus(g);
        break;
    default: break;
    }
}

void cmd::drawDisabled(Canvas& g)
{
    const DrawingColors& c = colors_;
    const uint32_t Face = c.Face, Light = c.Light, Hi = c.Highlight, Sh = c.Shadow, Dk = c.Dark;
    auto bevel = [&](uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, int k, bool outer) {
        bevelPath(g, W, H, c1, c2, c3, c4, k, outer);
    };
    // None of these looks draws a focus outline, and the caption states 3 to 6 used here take no
    // special effect.
    switch (buttonType_) {
    case 1:
        DrawCaption(g, 3);
        bevel(Hi, Sh, Hi, Sh, -1, false);
        g.frame(0, 0, W, H, Dk);
        break;
    case 2:
        DrawCaption(g, 3);
        bevel(Hi, Dk, Light, Sh, 0, false);
        break;
    case 3: {
        const uint32_t T = c.ThemeFace;
        g.fill(0, 0, W, H, SB(T, -24));
        DrawCaption(g, 5);
        g.frame(0, 0, W, H, SB(T, -84));
        const uint32_t d = SB(T, -72);
        g.pixel(1, 1, d), g.pixel(1, H - 2, d), g.pixel(W - 2, 1, d), g.pixel(W - 2, H - 2, d);
        break;
    }
    // Only the caption differs for this style; drawNormal checks enabled_ for it.
    case 4: drawNormal(g); break;
    case 5:
        DrawCaption(g, 4);
        g.frame(0, 0, W, H, Sh);
        break;
    case 6:
        DrawCaption(g, 4);
        bevel(S(Light, 8), Sh, S(Light, 8), Sh, 0, false);
        break;
    case 7:
        DrawCaption(g, 3);
        bevel(Hi, Sh, 0, 0, 0, true);
        break;
    case 8: case 12: case 13: DrawCaption(g, 3); break;
    case 9: DrawCaption(g, 4); break;
    case 11:
        if (!background_.isNull()) g.painter().drawImage(0, 0, background_);
        DrawCaption(g, 3);
        break;
    case 14:
        gradient(g, Hi, 58, true, false);
        g.frame(0, 0, W, H, S(Sh, -50));
        g.frame(1, 1, W - 2, H - 2, S(Face, -9));
        g.fill(2, 2, W - 4, 2, Hi);
        g.fill(2, 4, 2, H - 6, Hi);
        DrawCaption(g, 6);
        break;
    default: break;
    }
}

// ---- captions ---------------------------------------------------------------

void cmd::drawText(Canvas& g, const GRect& r, uint32_t color)
{
    if (caption_.isEmpty()) return;
    QPainter& p = g.painter();
    // Set at each call, since font_ can change between two captions of the same draw, as with the
    // bold default button of style 14.
    p.setFont(font_);
    p.setPen(qc(color));
    // A pixel of slack each side, same centre: a caption measured to exactly the
    // rectangle's width would otherwise wrap on the fractional advance.
    p.drawText(r.q().adjusted(-1, 0, 1, 0), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
               caption_);
}

void cmd::DrawCaption(Canvas& g, int n)
{
    // Remembered so that DrawPictures can repeat the caption over a picture that shares its place.
    lastCaptionState_ = n;
    const DrawingColors& c = colors_;
    uint32_t color = c.Text;
    switch (n) {
    case 0: DrawCaptionEffect(g, textRect_); color = c.Text; break;
    case 1: DrawCaptionEffect(g, textRect_); color = c.TextOver; break;
    // The pressed caption moves by (1, 1) and is complete here, so it returns before the common
    // drawing at textRect_.
    case 2:
        DrawCaptionEffect(g, textRectPressed_);
        drawText(g, textRectPressed_, buttonType_ == 4 ? c.Light : c.TextOver);
        return;
    // Embossed: a light copy one pixel down and right goes first, then the dark text over it.
    // States 6 and 7 use the same two passes with other colours.
    case 3: drawText(g, textRectPressed_, c.Highlight); color = c.Shadow; break;
    case 4: color = c.Shadow; break;
    case 5: color = SB(c.ThemeFace, -104); break;
    case 6: drawText(g, textRectPressed_, c.Highlight); color = c.Face; break;
    case 7: drawText(g, textRectPressed_, S(c.Shadow, -50)); color = c.Highlight; break;
    default: break;
    }
    drawText(g, textRect_, color);
}

void cmd::DrawCaptionEffect(Canvas& g, const GRect& rect)
{
    if (specialEffect_ <= 0) return;
    const DrawingColors& c = colors_;
    // The base should be the colour the caption stands on, so that the copies look like its
    // lighter and darker shades. It follows the styles that fill with something other than the
    // face.
    uint32_t base = c.Face;
    if (buttonType_ == 3 || buttonType_ == 4 || buttonType_ == 14) base = c.ThemeFace;
    else if (buttonType_ == 9 && lastState_ == 0 && isOver_ && colorScheme_ != 2) base = c.SelectionFill;
    const bool sunken = specialEffect_ == 2;
    // With a face channel of 192, effect 1 puts a copy of 152 at the lower right and one of 232 at
    // the upper left; effect 2 swaps the two. Higher values draw only the dark lower-right copy, a
    // plain shadow. Soft bevel halves the distance of 40.
    drawText(g, rect.moved(1, 1), sunken ? S(base, 40) : S(base, -40));
    if (specialEffect_ == 1 || specialEffect_ == 2) drawText(g, rect.moved(-1, -1), sunken ? S(base, -40) : S(base, 40));
}

// ---- pictures ---------------------------------------------------------------

void cmd::DrawPictureEffect(Canvas& g, int k, const Picture& picture)
{
    if (specialEffect_ <= 0) return;
    const DrawingColors& c = colors_;
    uint32_t base = c.Face;
    // k is the picture's own offset: 0 at rest, 1 when pressed, -1 for the lifted hover picture of
    // style 9. The last one also says that the selection fill lies underneath, except in scheme 2.
    if (buttonType_ == 3) base = c.ThemeFace;
    else if (k == -1 && colorScheme_ != 2) base = c.SelectionFill;
    const bool sunken = specialEffect_ == 2;
    const int L = pictureLeft_, T = pictureTop_;
    // The copies are flat silhouettes on either side of the picture. With k = -1 the picture
    // stands at L - 1 and they fall at L and L - 2. They have to be drawn before it.
    DrawPictureMasked(g, L + k + 1, T + k + 1, pictureWidth_, pictureHeight_, picture, c.Mask,
                      sunken ? S(base, 40) : S(base, -40), false, false, false);
    if (specialEffect_ == 1 || specialEffect_ == 2)
        DrawPictureMasked(g, L + k - 1, T + k - 1, pictureWidth_, pictureHeight_, picture, c.Mask,
                          sunken ? S(base, -40) : S(base, 40), false, false, false);
}

void cmd::DrawPictures(Canvas& g, int s)
{
    // The normal picture decides whether anything is drawn; a hover picture alone shows nothing.
    if (pictureNormal_.isNull()) return;
    const DrawingColors& c = colors_;
    const int L = pictureLeft_, T = pictureTop_, w = pictureWidth_, h = pictureHeight_;
    const Picture& N = pictureNormal_;
    const Picture& O = pictureOver_;
    const bool hasOver = !O.isNull();
    // A colour of -1 means the picture's own colours, while sil below passes a real colour and
    // gets a one-colour shape.
    auto pic = [&](int x, int y, const Picture& p, bool grey, bool faded) {
        DrawPictureMasked(g, x, y, w, h, p, c.Mask, -1, false, grey, faded);
    };
    auto sil = [&](int x, int y, const Picture& p, uint32_t color, bool darkOnly) {
        DrawPictureMasked(g, x, y, w, h, p, c.Mask, color, darkOnly, false, false);
    };
    if (s == 0) {
        if (!isOver_) {
            DrawPictureEffect(g, 0, N);
            // At rest, style 9 shows a faded picture unless greyscale is on, so the full colours
            // appear on hover.
            pic(L, T, N, useGreyscale_, !useGreyscale_ && buttonType_ == 9);
        } else if (buttonType_ == 9) {
            DrawPictureEffect(g, -1, N);
            // Lifts the picture: its shadow goes one pixel down and right, the picture itself one
            // up and left, two pixels apart.
            sil(L + 1, T + 1, N, c.Shadow, false);
            pic(L - 1, T - 1, N, false, false);
        } else if (hasOver) {
            DrawPictureEffect(g, 0, O);
            pic(L, T, O, false, false);
        } else {
            DrawPictureEffect(g, 0, N);
            pic(L, T, N, false, false);
        }
    } else if (s == 1) {
        if (!hasOver || buttonType_ == 9) {
            // These two styles keep the picture in place when pressed; the others move it by (1,
            // 1), as the pressed caption moves.
            if (buttonType_ == 5 || buttonType_ == 9) {
                DrawPictureEffect(g, 0, N);
                pic(L, T, N, false, false);
            } else {
                DrawPictureEffect(g, 1, N);
                pic(L + 1, T + 1, N, false, false);
            }
        } else {
            const int d = buttonType_ == 5 ? 0 : 1;
            pic(L + d, T + d, O, false, false);
        }
    } else {
        if (buttonType_ == 5 || buttonType_ == 6 || buttonType_ == 9) {
            sil(L, T, N, buttonType_ == 9 ? S(c.Shadow, 13) : c.Shadow, true);
        } else if (buttonType_ == 3) {
            pic(L + 1, T + 1, N, true, false);
        } else {
            // The same embossing as for a disabled caption: a light shape one pixel down and
            // right, then the shadow-coloured one over it. Only dark pixels count, so light areas
            // of the picture stay open.
            sil(L + 1, T + 1, N, c.Highlight, true);
            sil(L, T, N, c.Shadow, true);
        }
    }
    // At position 4 picture and caption share the centre. The picture was drawn later and would
    // hide the text, so the caption is drawn once more in its last state.
    if (picturePosition_ == 4) DrawCaption(g, lastCaptionState_);
}

void cmd::DrawPictureMasked(Canvas& g, int x, int y, int w, int h, const Picture& picture, uint32_t t, int64_t c,
                            bool darkOnly, bool grey, bool faded)
{
    // Zero means nothing to draw, while a negative width or height stands for the picture's own
    // size.
    if (w == 0 || h == 0 || picture.isNull()) return;
    if (w < 0) w = picture.width();
    if (h < 0) h = picture.height();
    // The source surface: a bitmap as it stands, an icon over the mask colour.
    QImage src(w, h, QImage::Format_RGB888);
    // The image has no alpha channel, so an icon's clear parts take on the colour beneath them.
    // Filled with the mask colour, they match t in the loop and are skipped while useMaskColor_ is
    // on.
    src.fill(qc(picture.kind == Picture::Icon ? colors_.Mask : t));
    {
        QPainter sp(&src);
        sp.drawImage(0, 0, picture.image);
    }
    // The target's pixels under the box (24-bit rows padded to 4 bytes).
    const QRect box = QRect(x, y, w, h).intersected(g.image().rect());
    if (box.isEmpty()) return;
    QImage dst = g.image().copy(box).convertToFormat(QImage::Format_RGB888);
    const int tr = int(t & 0xFF), tg = int((t >> 8) & 0xFF), tb = int((t >> 16) & 0xFF);
    const int cr = int(c & 0xFF), cg = int((c >> 8) & 0xFF), cb = int((c >> 16) & 0xFF);
    for (int row = 0; row < box.height(); ++row) {
        // Skips the part of the source that was clipped away: with x = -3 the box starts at 0, so
        // reading begins 3 pixels, or 9 bytes, into the row.
        const uchar* s = src.constScanLine(row + box.top() - y) + 3 * (box.left() - x);
        uchar* d = dst.scanLine(row);
        for (int col = 0; col < box.width(); ++col, s += 3, d += 3) {
            const int R = s[0], G = s[1], B = s[2];
            // Skipped pixels keep the copy of the surface taken above, so writing the whole box
            // back leaves them as they were.
            if (useMaskColor_ && R == tr && G == tg && B == tb) continue;
            // c is 64 bits wide so that a negative value can stand beside the full range of 32-bit
            // colours. When it is negative, grey is tested before faded.
            if (c < 0) {
                if (grey) {
                    // Weighted brightness, with the red part rounded by itself first: red 200,
                    // green 100 and blue 100 give 60 + 59 + 11 = 130.
                    const int v = RoundEven(double(RoundEven(R * 0.3)) + G * 0.59 + B * 0.11);
                    d[0] = d[1] = d[2] = uchar(std::clamp(v, 0, 255));
                } else if (faded) {
                    // Two thirds picture and one third background: 90 over 192 gives (192 + 180) /
                    // 3 = 124.
                    d[0] = uchar((d[0] + 2 * R) / 3);
                    d[1] = uchar((d[1] + 2 * G) / 3);
                    d[2] = uchar((d[2] + 2 * B) / 3);
                } else {
                    d[0] = uchar(R), d[1] = uchar(G), d[2] = uchar(B);
                }
            } else if (!darkOnly || R + G + B <= 384) {
                d[0] = uchar(cr), d[1] = uchar(cg), d[2] = uchar(cb);
            }
        }
    }
    QPainter& p = g.painter();
    p.save();
    // Source mode replaces the pixels instead of blending them; the mixing has already been done
    // in dst.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(box.topLeft(), dst);
    p.restore();
}

}  // namespace controls
