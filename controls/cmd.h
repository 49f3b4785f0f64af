#pragma once
#include "controls/PropertyBag.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <cstdint>

class QPainter;
class QShortcut;
class QTimer;

namespace controls {

// The system's own push button: owner-drawn in fourteen styles and four colour
// schemes, with a hover look, pictures, check-box mode and access keys. Its
// events are raised to the host first; the button then acts on the arguments
// as the host left them.
class cmd : public QWidget {
    Q_OBJECT

public:
    explicit cmd(QWidget* parent = nullptr);
    ~cmd() override;

    // Properties, in the order of the public interface. Colours are Windows
    // colour values (&H00BBGGRR or a system colour index).
    uint32_t BackColor() const { return backColor_; }
    void SetBackColor(uint32_t value);
    uint32_t BackOver() const { return backOver_; }
    void SetBackOver(uint32_t value);
    uint32_t ForeColor() const { return foreColor_; }
    void SetForeColor(uint32_t value);
    uint32_t ForeOver() const { return foreOver_; }
    void SetForeOver(uint32_t value);
    uint32_t MaskColor() const { return maskColor_; }
    void SetMaskColor(uint32_t value);
    int ButtonType() const { return buttonType_; }
    void SetButtonType(int value);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    bool Enabled() const { return enabled_; }
    QFont Font() const { return font_; }
    void setFont(const QFont& value);
    bool FontBold() const { return font_.bold(); }
    void SetFontBold(bool value);
    bool FontItalic() const { return font_.italic(); }
    void SetFontItalic(bool value);
    bool FontUnderline() const { return font_.underline(); }
    void SetFontUnderline(bool value);
    int16_t FontSize() const;
    void SetFontSize(int16_t value);
    QString FontName() const { return font_.family(); }
    void SetFontName(const QString& value);
    int ColorScheme() const { return colorScheme_; }
    void SetColorScheme(int value);
    bool ShowFocusRect() const { return showFocusRect_; }
    void SetShowFocusRect(bool value);
    int16_t MousePointer() const { return mousePointer_; }
    void SetMousePointer(int16_t value);
    Picture MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const Picture& value);
    bool HandPointer() const { return handPointer_; }
    void SetHandPointer(bool value);
    QWidget* hwnd() { return this; }
    bool SoftBevel() const { return softBevel_; }
    void SetSoftBevel(bool value);
    Picture PictureNormal() const { return pictureNormal_; }
    void SetPictureNormal(const Picture& value);
    Picture PictureOver() const { return pictureOver_; }
    void SetPictureOver(const Picture& value);
    int PicturePosition() const { return picturePosition_; }
    void SetPicturePosition(int value);
    bool UseMaskColor() const { return useMaskColor_; }
    void SetUseMaskColor(bool value);
    bool UseGreyscale() const { return useGreyscale_; }
    void SetUseGreyscale(bool value);
    int SpecialEffect() const { return specialEffect_; }
    void SetSpecialEffect(int value);
    bool CheckBoxBehaviour() const { return checkBox_; }
    void SetCheckBoxBehaviour(bool value);
    bool Value() const { return value_; }
    void SetValue(bool value);
    QString Version() const { return QStringLiteral("2.0.6 B"); }

    // Methods.
    void DisableRefresh();
    void Refresh();

    // What the host window's framework calls.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    // The access key was pressed, or the window's Enter or Escape chose this
    // button as its default or cancel button.
    void AccessKeyPress();

    // The host window's choice of default (Enter) and cancel (Escape) button.
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value);

    // Read-only views of the drawing state, for hosts that compose looks and
    // for checking them.
    struct DrawingColors {
        uint32_t Face = 0, Light = 0, Highlight = 0, Shadow = 0, Dark = 0, Text = 0, TextOver = 0,
                 SelectionBorder = 0, SelectionFill = 0, Mask = 0, ThemeFace = 0;
    };
    const DrawingColors& Colors() const { return colors_; }
    const QImage& Surface() const { return surface_; }
    QRegion ButtonRegion() const { return region_; }
    QRect TextRect() const { return textRect_.q(); }
    QRect FocusBounds() const { return focusBounds_.q(); }
    QPoint PicturePlace() const { return {pictureLeft_, pictureTop_}; }
    QChar AccessKey() const { return accessKey_; }
    bool IsOver() const { return isOver_; }
    bool IsShown() const { return isShown_; }
    int LastState() const { return lastState_; }
    bool OverTimerActive() const;
    // Draws a look without touching the input state: for previews in a gallery.
    void PreviewLook(int state, bool over);

    // The colour arithmetic of the drawing, exposed as it stands.
    static uint32_t ShiftColor(uint32_t color, int delta, bool blueScaled, bool softBevel);
    static uint32_t LightenColor(uint32_t color, int amount);
    // Nearest integer, halves to the even neighbour.
    static int RoundEven(double value);

public slots:
    void setEnabled(bool value);

signals:
    void Click();
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void KeyPress(short& KeyAscii);
    void KeyDown(short& KeyCode, short& Shift);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseOver();
    void MouseOut();
    // A stored property changed (its bag key), so a designer saves again.
    void PropertyChanged(const QString& key);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;

private:
    class Canvas;
    // Rectangles as the drawing works with them: right and bottom excluded.
    struct GRect {
        int left = 0, top = 0, right = 0, bottom = 0;
        QRect q() const { return QRect(left, top, right - left, bottom - top); }
        GRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    };

    void changed(const char* key) { emit PropertyChanged(QString::fromLatin1(key)); }
    void mouseDownStep(short button, short shift, float x, float y);
    void clickStep();
    void overTimerTick();
    bool IsMouseOver() const;
    void SetAccessKey();
    void applyPointer();

    // Drawing.
    void DrawButton(int state, bool force);
    void SetColors();
    void SetColorsFrom(uint32_t back);
    void resizeStep();
    void CalcTextRects();
    void CalcPicturePosition();
    void CalcPictureSize();
    void CaptureBackground();
    void MakeButtonRegion();
    uint32_t S(uint32_t c, int d) const { return ShiftColor(c, d, false, softBevel_); }
    uint32_t SB(uint32_t c, int d) const { return ShiftColor(c, d, true, softBevel_); }
    void drawPressed(Canvas& g);
    void drawNormal(Canvas& g);
    void drawDisabled(Canvas& g);
    void gradient(Canvas& g, uint32_t c, int k, bool down, bool blue);
    void DrawCaption(Canvas& g, int n);
    void DrawCaptionEffect(Canvas& g, const GRect& rect);
    void drawText(Canvas& g, const GRect& rect, uint32_t color);
    void DrawPictures(Canvas& g, int s);
    void DrawPictureEffect(Canvas& g, int k, const Picture& picture);
    void DrawPictureMasked(Canvas& g, int x, int y, int w, int h, const Picture& picture, uint32_t t, int64_t c,
                           bool darkOnly, bool grey, bool faded);
    void DrawFocus(Canvas& g);
    bool displayAsDefault() const { return default_; }

    // Properties.
    uint32_t backColor_ = 0, backOver_ = 0, foreColor_ = 0, foreOver_ = 0, maskColor_ = 0xC0C0C0;
    int buttonType_ = 2;
    QString caption_;
    bool enabled_ = true;
    QFont font_;
    int colorScheme_ = 1;
    bool showFocusRect_ = true;
    int16_t mousePointer_ = 0;
    Picture mouseIcon_;
    bool handPointer_ = false;
    bool softBevel_ = false;
    Picture pictureNormal_, pictureOver_;
    int picturePosition_ = 0;
    bool useMaskColor_ = true, useGreyscale_ = false;
    int specialEffect_ = 0;
    bool checkBox_ = false, value_ = false;
    bool default_ = false, cancel_ = false;

    // Instance state.
    bool isShown_ = true, isOver_ = false, hasFocus_ = false, isCapturing_ = false;
    int lastState_ = 0;
    QString lastCaption_;
    int lastButton_ = 0;
    int lastKey_ = 0;
    bool pressedInside_ = false;
    QChar accessKey_;
    QTimer* overTimer_ = nullptr;
    QShortcut* accessShortcut_ = nullptr;
    QShortcut* defaultShortcut_[2] = {nullptr, nullptr};
    QShortcut* cancelShortcut_ = nullptr;

    // Drawing data.
    int W = 0, H = 0;
    DrawingColors colors_;
    GRect textRect_, textRectPressed_;
    int captionWidth_ = 0, captionHeight_ = 0;
    int pictureLeft_ = 0, pictureTop_ = 0, pictureWidth_ = 0, pictureHeight_ = 0;
    GRect focusBounds_;
    QRegion region_;
    QImage surface_;
    QImage background_;
    int lastCaptionState_ = 0;
};

}  // namespace controls
