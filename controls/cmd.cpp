/*
 * Holds the input and property side of an owner-drawn push button; the look itself is produced
 * behind DrawButton. Setters store a value, renew what derives from it (colours, text rectangles,
 * shortcuts) and redraw into surface_, which paintEvent copies to the screen. Mouse and key events
 * raise their signal first, then act on its arguments, and end in a Click when the press counts.
 * These paths share lastState_ (the last look drawn), isOver_ (the hover flag) and isShown_ (false
 * makes DrawButton return at once). Derived data must be renewed before DrawButton, which draws
 * from what it finds.
 */
#include "controls/cmd.h"

#include "controls/Accessibility.h"
#include "controls/Ambient.h"
#include "controls/Keys.h"
#include "platform/ui/Colors.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <cmath>

namespace controls {

namespace {

// The hand pointer: a small pointing hand, hot spot at the finger tip.
QImage handCursorImage()
{
    // Each row holds 16 characters: X becomes opaque black, a dot opaque white, and a blank leaves
    // the transparent fill. The topmost black pixels stand in columns 5 and 6, matching the hot
    // spot (5, 0) in applyPointer; change both together.
    static const char* rows[] = {
        "     XX         ", "    X..X        ", "    X..X        ", "    X..X        ",
        "    X..XXX      ", "    X..X..XXX   ", "    X..X..X..XX ", "XXX X..X..X..X.X",
        "X..XX........X.X", "X...X..........X", " X.............X", " X.............X",
        "  X...........X ", "  X...........X ", "   X.........X  ", "   XXXXXXXXXXX  ",
    };
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (rows[y][x] == 'X') img.setPixel(x, y, 0xFF000000);
            if (rows[y][x] == '.') img.setPixel(x, y, 0xFFFFFFFF);
        }
    return img;
}

// Codes without a case of their own end as the arrow. That covers 1, and also 99 when applyPointer
// has no icon to show; applyPointer deals with 0 before it gets here.
Qt::CursorShape pointerShape(int code)
{
    switch (code) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

cmd::cmd(QWidget* parent) : QWidget(parent)
{
    InstallControlAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    font_ = AmbientFont(this);
    QWidget::setFont(font_);
    backColor_ = backOver_ = platform::TranslateColor(platform::vbButtonFace);
    foreColor_ = foreOver_ = platform::TranslateColor(platform::vbButtonText);
    // Initialize: drawing is allowed from the start.
    isShown_ = true;
    // Polls for the pointer leaving the button. overTimerTick stops it, and the hover branch of
    // mouseMoveEvent starts it again.
    overTimer_ = new QTimer(this);
    overTimer_->setInterval(3);
    connect(overTimer_, &QTimer::timeout, this, &cmd::overTimerTick);
    overTimer_->start();
    SetColors();
}

cmd::~cmd()
{
    // Terminate: nothing more is drawn; the background copy goes with the object.
    isShown_ = false;
    background_ = QImage();
}

bool cmd::OverTimerActive() const { return overTimer_->isActive(); }

// ---- properties -------------------------------------------------------------

void cmd::SetBackColor(uint32_t v)
{
    backColor_ = v;
    // Outside user mode the hover colour follows the plain one, so a different hover colour has to
    // be set after this call. In user mode backOver_ stays as it was.
    if (!AmbientUserMode(this)) backOver_ = v;
    SetColors();
    DrawButton(lastState_, true);
    changed("BCOL");
}

void cmd::SetBackOver(uint32_t v)
{
    backOver_ = v;
    SetColors();
    DrawButton(lastState_, true);
    changed("BCOLO");
}

void cmd::SetForeColor(uint32_t v)
{
    foreColor_ = v;
    if (!AmbientUserMode(this)) foreOver_ = v;
    SetColors();
    DrawButton(lastState_, true);
    changed("FCOL");
}

void cmd::SetForeOver(uint32_t v)
{
    foreOver_ = v;
    SetColors();
    DrawButton(lastState_, true);
    changed("FCOLO");
}

void cmd::SetMaskColor(uint32_t v)
{
    maskColor_ = v;
    SetColors();
    DrawButton(lastState_, true);
    changed("MCOL");
}

void cmd::SetButtonType(int v)
{
    buttonType_ = v;
    // Bold is a designer's choice for style 5; style 11 takes its background wherever it is shown.
    if (!AmbientUserMode(this) && v == 5) SetFontBold(true);
    else if (v == 11 && isShown_) CaptureBackground();
    // Style 3 blue-scales its theme colour.
    SetColors();
    // A plain redraw would not do: the focus inset, the region and the text rectangles are set up
    // here too, and the first two depend on the style. The capture for style 11 has to come
    // earlier, since the draw at the end of this step copies it.
    resizeStep();
    changed("BTYPE");
}

void cmd::SetCaption(const QString& v)
{
    caption_ = v;
    SetAccessKey();
    CalcTextRects();
    DrawButton(0, true);
    NotifyAccessibleName(this);
    changed("TX");
}

void cmd::setEnabled(bool v)
{
    // enabled_ selects the look in DrawButton and gates clickStep, so it is set before the draw.
    // QWidget::setEnabled is not virtual, so callers must go through cmd for the flag and the look
    // to follow.
    enabled_ = v;
    DrawButton(0, true);
    QWidget::setEnabled(v);
    changed("ENAB");
}

void cmd::setFont(const QFont& v)
{
    font_ = v;
    QWidget::setFont(v);
    CalcTextRects();
    DrawButton(0, true);
    changed("FONT");
}

// Emits no PropertyChanged, unlike setFont. drawNormal calls this in the middle of a draw to turn
// bold on and back, with isShown_ false so that the DrawButton below returns at once; keep further
// side effects out of it.
void cmd::SetFontBold(bool v)
{
    font_.setBold(v);
    QWidget::setFont(font_);
    CalcTextRects();
    DrawButton(0, true);
}

void cmd::SetFontItalic(bool v)
{
    font_.setItalic(v);
    QWidget::setFont(font_);
    CalcTextRects();
    DrawButton(0, true);
}

void cmd::SetFontUnderline(bool v)
{
    font_.setUnderline(v);
    QWidget::setFont(font_);
    CalcTextRects();
    DrawButton(0, true);
}

// Halves go to the even number: 8.25 and 8.5 points both read as 8, while 9.5 reads as 10.
int16_t cmd::FontSize() const { return static_cast<int16_t>(RoundEven(font_.pointSizeF())); }

void cmd::SetFontSize(int16_t v)
{
    // QFont takes only positive point sizes, so zero or less keeps the present size.
    if (v > 0) font_.setPointSize(v);
    QWidget::setFont(font_);
    CalcTextRects();
    DrawButton(0, true);
}

void cmd::SetFontName(const QString& v)
{
    font_.setFamily(v);
    QWidget::setFont(font_);
    CalcTextRects();
    DrawButton(0, true);
}

void cmd::SetColorScheme(int v)
{
    colorScheme_ = v;
    SetColors();
    DrawButton(0, true);
    changed("COLTYPE");
}

void cmd::SetShowFocusRect(bool v)
{
    showFocusRect_ = v;
    DrawButton(lastState_, true);
    changed("FOCUSR");
}

void cmd::applyPointer()
{
    // With 0 the button drops its own cursor and the parent's shows. With 99 the icon is used: the
    // built-in hand points with (5, 0), and for other pictures -1, -1 makes Qt take the centre as
    // hot spot.
    if (mousePointer_ == 0) unsetCursor();
    else if (mousePointer_ == 99 && !mouseIcon_.isNull())
        setCursor(QCursor(QPixmap::fromImage(mouseIcon_.image), handPointer_ ? 5 : -1, handPointer_ ? 0 : -1));
    else setCursor(pointerShape(mousePointer_));
}

void cmd::SetMousePointer(int16_t v)
{
    mousePointer_ = v;
    applyPointer();
    changed("MPTR");
}

void cmd::SetMouseIcon(const Picture& v)
{
    // A picture that cannot serve as a pointer is ignored; the change is still reported.
    if (v.kind == Picture::None || !v.image.isNull()) {
        mouseIcon_ = v;
        applyPointer();
    }
    changed("MICON");
}

void cmd::SetHandPointer(bool v)
{
    // Both directions overwrite the icon and the pointer code together: on gives the built-in hand
    // with 99, off an empty icon with 1. Neither keeps a pointer that was set before.
    handPointer_ = v;
    if (v) {
        mouseIcon_ = Picture::FromIcon(handCursorImage());
        mousePointer_ = 99;
    } else {
        mouseIcon_ = Picture();
        mousePointer_ = 1;
    }
    applyPointer();
    changed("HAND");
}

void cmd::SetSoftBevel(bool v)
{
    softBevel_ = v;
    SetColors();
    DrawButton(lastState_, true);
    changed("SOFT");
}

void cmd::SetPictureNormal(const Picture& v)
{
    pictureNormal_ = v;
    // The size comes first: CalcTextRects reserves room for the picture from it and finishes by
    // placing the picture.
    CalcPictureSize();
    CalcTextRects();
    DrawButton(lastState_, true);
    changed("PICN");
}

void cmd::SetPictureOver(const Picture& v)
{
    pictureOver_ = v;
    if (isOver_) DrawButton(lastState_, true);
    changed("PICH");
}

void cmd::SetPicturePosition(int v)
{
    picturePosition_ = v;
    CalcTextRects();
    DrawButton(lastState_, true);
    changed("PICPOS");
}

void cmd::SetUseMaskColor(bool v)
{
    useMaskColor_ = v;
    if (!pictureNormal_.isNull()) DrawButton(lastState_, true);
    changed("UMCOL");
}

void cmd::SetUseGreyscale(bool v)
{
    useGreyscale_ = v;
    if (!pictureNormal_.isNull()) DrawButton(lastState_, true);
    changed("NGREY");
}

void cmd::SetSpecialEffect(int v)
{
    specialEffect_ = v;
    DrawButton(lastState_, true);
    changed("FX");
}

void cmd::SetCheckBoxBehaviour(bool v)
{
    checkBox_ = v;
    DrawButton(lastState_, true);
    NotifyAccessibleState(this);
    changed("CHECK");
}

void cmd::SetValue(bool v)
{
    value_ = v;
    // The value is kept outside check-box mode too, but is drawn only in it. Setting it from code
    // raises no Click.
    if (checkBox_) {
        DrawButton(0, true);
        NotifyAccessibleState(this);
    }
    changed("VALUE");
}

void cmd::SetDefault(bool v)
{
    default_ = v;
    // The old pair goes first. Two shortcuts for the same key in one window would be ambiguous,
    // and Qt then does not emit activated; clearing the pointers keeps a later call from deleting
    // twice.
    for (QShortcut*& s : defaultShortcut_) {
        delete s;
        s = nullptr;
    }
    if (v) {
        const Qt::Key keys[2] = {Qt::Key_Return, Qt::Key_Enter};
        for (int i = 0; i < 2; ++i) {
            defaultShortcut_[i] = new QShortcut(QKeySequence(keys[i]), this);
            connect(defaultShortcut_[i], &QShortcut::activated, this, &cmd::AccessKeyPress);
        }
    }
    // The container's DisplayAsDefault changed: an ambient change.
    SetColors();
    DrawButton(lastState_, true);
}

void cmd::SetCancel(bool v)
{
    cancel_ = v;
    delete cancelShortcut_;
    cancelShortcut_ = nullptr;
    if (v) {
        cancelShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(cancelShortcut_, &QShortcut::activated, this, &cmd::AccessKeyPress);
    }
}

// ---- methods ----------------------------------------------------------------

void cmd::DisableRefresh() { isShown_ = false; }

void cmd::Refresh()
{
    if (buttonType_ == 11) CaptureBackground();
    SetColors();
    CalcTextRects();
    // Ends a DisableRefresh. It must precede the draw, and what derives from the properties is
    // renewed above because setters may have run while drawing was off.
    isShown_ = true;
    DrawButton(lastState_, true);
}

void cmd::PreviewLook(int state, bool over)
{
    isOver_ = over;
    DrawButton(state, true);
    update();
}

// ---- persistence ------------------------------------------------------------

void cmd::InitProperties()
{
    enabled_ = showFocusRect_ = useMaskColor_ = true;
    caption_ = AmbientDisplayName(this);
    font_ = AmbientFont(this);
    QWidget::setFont(font_);
    buttonType_ = 2;
    colorScheme_ = 1;
    // The scheme's colours must be worked out first, as the four stored colours start from its
    // face and text.
    SetColors();
    backColor_ = backOver_ = colors_.Face;
    foreColor_ = foreOver_ = colors_.Text;
    maskColor_ = 0xC0C0C0;
    CalcTextRects();
    SetAccessKey();
}

void cmd::ReadProperties(const PropertyBag& bag)
{
    const uint32_t face = platform::TranslateColor(platform::vbButtonFace);
    const uint32_t text = platform::TranslateColor(platform::vbButtonText);
    buttonType_ = bag.ReadInt32("BTYPE", 2);
    caption_ = bag.ReadText("TX", QString());
    enabled_ = bag.ReadBool("ENAB", true);
    font_ = bag.ReadFont("FONT", font_);
    QWidget::setFont(font_);
    colorScheme_ = bag.ReadInt32("COLTYPE", 1);
    showFocusRect_ = bag.ReadBool("FOCUSR", true);
    backColor_ = bag.ReadColor("BCOL", face);
    // The hover colours default to the plain ones read just before them, so a bag without BCOLO or
    // FCOLO yields equal pairs. Keep this order.
    backOver_ = bag.ReadColor("BCOLO", backColor_);
    foreColor_ = bag.ReadColor("FCOL", text);
    foreOver_ = bag.ReadColor("FCOLO", foreColor_);
    maskColor_ = bag.ReadColor("MCOL", 0xC0C0C0);
    mousePointer_ = bag.ReadInt16("MPTR", 0);
    mouseIcon_ = bag.ReadPicture("MICON", Picture());
    applyPointer();
    pictureNormal_ = bag.ReadPicture("PICN", Picture());
    pictureOver_ = bag.ReadPicture("PICH", Picture());
    useMaskColor_ = bag.ReadBool("UMCOL", true);
    softBevel_ = bag.ReadBool("SOFT", false);
    picturePosition_ = bag.ReadInt32("PICPOS", 0);
    useGreyscale_ = bag.ReadBool("NGREY", false);
    specialEffect_ = bag.ReadInt32("FX", 0);
    SetHandPointer(bag.ReadBool("HAND", false));
    checkBox_ = bag.ReadBool("CHECK", false);
    value_ = bag.ReadBool("VALUE", false);
    QWidget::setEnabled(enabled_);
    // Renews what derives from the members read above, picture size before text rectangles because
    // the latter use it. Nothing is drawn in this method; showEvent and resizeStep do that.
    CalcPictureSize();
    CalcTextRects();
    SetAccessKey();
    SetColors();
    NotifyAccessibleName(this);
}

void cmd::WriteProperties(PropertyBag& bag) const
{
    // Keys and number widths must match ReadProperties. The int members are cast because they are
    // read back with ReadInt32, while MPTR is 16 bits both ways.
    bag.Write("BTYPE", int32_t(buttonType_));
    bag.Write("TX", caption_);
    bag.Write("ENAB", enabled_);
    bag.Write("FONT", font_);
    bag.Write("COLTYPE", int32_t(colorScheme_));
    bag.Write("FOCUSR", showFocusRect_);
    bag.WriteColor("BCOL", backColor_);
    bag.WriteColor("BCOLO", backOver_);
    bag.WriteColor("FCOL", foreColor_);
    bag.WriteColor("FCOLO", foreOver_);
    bag.WriteColor("MCOL", maskColor_);
    bag.Write("MPTR", mousePointer_);
    bag.Write("MICON", mouseIcon_);
    bag.Write("PICN", pictureNormal_);
    bag.Write("PICH", pictureOver_);
    bag.Write("UMCOL", useMaskColor_);
    bag.Write("SOFT", softBevel_);
    bag.Write("PICPOS", int32_t(picturePosition_));
    bag.Write("NGREY", useGreyscale_);
    bag.Write("FX", int32_t(specialEffect_));
    bag.Write("HAND", handPointer_);
    bag.Write("CHECK", checkBox_);
    bag.Write("VALUE", value_);
}

// ---- access key -------------------------------------------------------------

void cmd::SetAccessKey()
{
    delete accessShortcut_;
    accessShortcut_ = nullptr;
    accessKey_ = QChar();
    const QString& c = caption_;
    // A marker needs a character behind it: "&Save" gives S, while "&" and "Save&" give no key.
    if (c.size() < 2) return;
    qsizetype p = c.indexOf(u'&');
    if (p < 0 || p == c.size() - 1) return;
    QChar key;
    if (c[p + 1] != u'&') {
        key = c[p + 1];
    } else {
        // A doubled ampersand is a literal one: look past the first pair only.
        qsizetype q = c.indexOf(u'&', p + 2);
        // In "A && &B" the pair stands at 2, the search from 4 finds 5, and the key is B. "A&&B"
        // has no further ampersand and gets no key; nor does a caption whose next ampersand is
        // doubled as well.
        if (q < 0 || q == c.size() - 1 || c[q + 1] == u'&') return;
        key = c[q + 1];
    }
    accessKey_ = key.toLower();
    const QChar upper = key.toUpper();
    // Qt's key codes for Latin letters equal the upper-case characters, so the shortcut gets the
    // upper form while accessKey_ keeps the lower one.
    accessShortcut_ = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(upper.unicode()))), this);
    connect(accessShortcut_, &QShortcut::activated, this, &cmd::AccessKeyPress);
}

// ---- framework notifications ------------------------------------------------

void cmd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!surface_.isNull()) p.drawImage(0, 0, surface_);
}

void cmd::resizeEvent(QResizeEvent*)
{
    if (isCapturing_) return;
    resizeStep();
}

void cmd::showEvent(QShowEvent*)
{
    // Captured anew at each show, since the parent may look different by now. isShown_ must be
    // raised before the draw, as hideEvent lowered it.
    if (buttonType_ == 11) CaptureBackground();
    isShown_ = true;
    SetColors();
    DrawButton(0, true);
}

void cmd::hideEvent(QHideEvent*) { isShown_ = false; }

void cmd::focusInEvent(QFocusEvent*)
{
    hasFocus_ = true;
    DrawButton(lastState_, true);
}

void cmd::focusOutEvent(QFocusEvent*)
{
    hasFocus_ = false;
    DrawButton(lastState_, true);
}

void cmd::changeEvent(QEvent* e)
{
    // The container's colours or font changed: an ambient change.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ParentChange) {
        SetColors();
        DrawButton(lastState_, true);
    }
    QWidget::changeEvent(e);
}

// ---- mouse ------------------------------------------------------------------

void cmd::mouseDownStep(short button, short shift, float x, float y)
{
    // The signal takes references to these copies, so a directly connected slot can rewrite them.
    // If it sets Button to 0, lastButton_ becomes 0 and clickStep refuses the click later; with 2
    // the pressed look is not drawn either.
    emit MouseDown(button, shift, x, y);
    lastButton_ = button;
    if (button != 2) DrawButton(2, false);
}

void cmd::mousePressEvent(QMouseEvent* e)
{
    pressedInside_ = true;
    mouseDownStep(VbButton(e->button()), VbShift(e->modifiers()), float(e->position().x()), float(e->position().y()));
}

void cmd::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click gives no click of its own.
    pressedInside_ = false;
    if (lastButton_ != 1) return;
    // Replayed as a plain left press at (0, 0). The grab brings the matching release here even
    // from outside the button, and mouseReleaseEvent lets go of it.
    mouseDownStep(1, 0, 0, 0);
    grabMouse();
}

void cmd::mouseReleaseEvent(QMouseEvent* e)
{
    if (QWidget::mouseGrabber() == this) releaseMouse();
    short button = VbButton(e->button());
    short shift = VbShift(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    emit MouseUp(button, shift, x, y);
    if (button != 2) DrawButton(0, false);
    // A click needs a press that began here, no button still held and a release inside the
    // button's shape, so dragging off before letting go cancels it. With two buttons down,
    // pressedInside_ survives until the last release, which decides.
    const bool click = pressedInside_ && e->buttons() == Qt::NoButton &&
                       (region_.isEmpty() ? rect() : region_).contains(e->position().toPoint());
    pressedInside_ = pressedInside_ && e->buttons() != Qt::NoButton;
    if (click) clickStep();
}

void cmd::mouseMoveEvent(QMouseEvent* e)
{
    short button = VbButtons(e->buttons());
    short shift = VbShift(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    emit MouseMove(button, shift, x, y);
    if (button >= 2) return;
    if (!IsMouseOver()) {
        DrawButton(0, false);
    } else if (button == 0 && !isOver_) {
        overTimer_->start();
        isOver_ = true;
        // Forced, because the state may still be 0 with the same caption; only isOver_ has
        // changed, and DrawButton does not compare that.
        DrawButton(0, true);
        emit MouseOver();
    } else if (button == 1) {
        isOver_ = true;
        DrawButton(2, false);
        // The flag is up only for the draw. Lowered again, it lets the first move after the
        // release enter the hover branch, which restarts the timer and emits MouseOver.
        isOver_ = false;
    }
}

void cmd::clickStep()
{
    if (lastButton_ != 1 || !enabled_) return;
    if (checkBox_) {
        value_ = !value_;
        NotifyAccessibleState(this);
    }
    DrawButton(0, true);
    // Shows the new look before the Click handlers run; the update requested by DrawButton would
    // wait for the event loop. value_ is already toggled, so handlers read the new state.
    repaint();
    emit Click();
}

void cmd::AccessKeyPress()
{
    // Stands for a left press, which clickStep demands. Otherwise the last mouse button used would
    // decide whether the key works.
    lastButton_ = 1;
    clickStep();
}

// A widget lying over the button at that point counts as "not over", since widgetAt returns the
// topmost one.
bool cmd::IsMouseOver() const { return isVisible() && QApplication::widgetAt(QCursor::pos()) == this; }

void cmd::overTimerTick()
{
    if (IsMouseOver()) return;
    // Stopping here makes the end of a hover a single MouseOut, until mouseMoveEvent starts the
    // timer again.
    overTimer_->stop();
    isOver_ = false;
    DrawButton(0, true);
    emit MouseOut();
}

// ---- keyboard ---------------------------------------------------------------

void cmd::keyPressEvent(QKeyEvent* e)
{
    short code = static_cast<short>(VbKeyCode(e));
    short shift = VbShift(e->modifiers());
    emit KeyDown(code, shift);
    // Taken after KeyDown, so a slot that changes the code also changes what keyReleaseEvent
    // compares.
    lastKey_ = code & 0xFF;
    switch (code) {
    // The space bar (32) only looks pressed here and clicks on release. The arrows 37 to 40 go to
    // SendTab, with true for left and up and false for right and down.
    case 32: DrawButton(2, false); break;
    case 37: case 38: SendTab(this, true); break;
    case 39: case 40: SendTab(this, false); break;
    // Keys the button does not use go on to its window (Enter, Escape ...).
    default: e->ignore(); break;
    }
    if (int ascii = VbKeyAscii(e)) {
        short keyAscii = static_cast<short>(ascii);
        emit KeyPress(keyAscii);
    }
}

void cmd::keyReleaseEvent(QKeyEvent* e)
{
    // A held key can send repeated releases; skipping them gives one click for each press of the
    // space bar.
    if (e->isAutoRepeat()) return;
    short code = static_cast<short>(VbKeyCode(e));
    short shift = VbShift(e->modifiers());
    emit KeyUp(code, shift);
    // The latest key pressed must be space as well. Space down followed by the left arrow sets
    // lastKey_ to 37, and letting go of space then clicks nothing.
    if (code == 32 && lastKey_ == 32) {
        if (checkBox_) {
            value_ = !value_;
            NotifyAccessibleState(this);
        }
        DrawButton(0, false);
        repaint();
        emit Click();
    }
}

}  // namespace controls
