#pragma once
#include "controls/PropertyBag.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QWidget>
#include <cstdint>

class QLabel;

namespace controls {

// The caption bar: a 23-pixel strip (gradient, caption, end picture) with edge
// strips and a border, holding other controls; it can grow to MaxHeight and
// shrink back to the strip. Heights and widths that hosts see are in twips.
class b8SideTab : public QWidget {
    Q_OBJECT

public:
    explicit b8SideTab(QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& value);
    QFont Font() const;
    void setFont(const QFont& value);
    bool FontBold() const;
    void SetFontBold(bool value);
    bool FontItalic() const;
    void SetFontItalic(bool value);
    QString FontName() const;
    void SetFontName(const QString& value);
    float FontSize() const;
    void SetFontSize(float value);
    bool FontStrikethru() const;
    void SetFontStrikethru(bool value);
    bool FontUnderline() const;
    void SetFontUnderline(bool value);
    uint32_t ForeColor() const { return foreColor_; }
    void SetForeColor(uint32_t value);
    int16_t MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(int16_t value);
    bool Expanded() const { return expanded_; }
    // Fails with error 387 while the host is in design mode.
    void SetExpanded(bool value);
    bool ResizeAni() const { return resizeAni_; }
    void SetResizeAni(bool value);
    uint32_t BorderColor() const { return borderColor_; }
    void SetBorderColor(uint32_t value);
    bool AutoExpand() const { return autoExpand_; }
    void SetAutoExpand(bool value);
    void HideExpand();
    bool Enabled() const { return enabled_; }
    QList<QWidget*> ContainedControls() const;
    uint32_t ContractedForeColor() const { return contractedForeColor_; }
    void SetContractedForeColor(uint32_t value);
    uint32_t ExpandedForeColor() const { return expandedForeColor_; }
    void SetExpandedForeColor(uint32_t value);
    uint32_t BackColor() const { return backColor_; }
    void SetBackColor(uint32_t value);

    // Placement in twips, as the hosting framework gives every control.
    int Left() const;
    void SetLeft(int twips);
    int Top() const;
    void SetTop(int twips);
    int Width() const { return widthTwips_; }
    void SetWidth(int twips);
    int Height() const { return heightTwips_; }
    void SetHeight(int twips);
    // The strip's height in twips.
    int ContractedHeight() const;

    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Which strip pictures show (the expanded or the contracted pair).
    bool ShowsExpandedLook() const { return expandedLook_; }
    static QImage ExpandedGradient();
    static QImage ContractedGradient();
    static QImage EndPicture(bool expanded);

public slots:
    void setEnabled(bool value);

signals:
    void CaptionMouseUp(short& Button, short& Shift, float& X, float& Y);
    void CompleteContract();
    void CompleteExpand();
    void Resize();
    void CaptionClick();
    void Click();
    void PropertyChanged(const QString& key);

protected:
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed(const char* key) { emit PropertyChanged(QString::fromLatin1(key)); }
    void layout();
    void layoutConLeft();
    void SetCaptionColor(uint32_t color);
    void SetLook(bool expanded);
    void expand(bool notify, bool processDuringWait, bool setPicturesFirst);
    void contract();
    void animate(bool processDuringWait);
    void SetLabelFont(const QFont& font);
    bool isConstituent(const QObject* o) const;

    QWidget* bgCaption_ = nullptr;
    QLabel* imgTitleBG_ = nullptr;
    QLabel* lblCaption_ = nullptr;
    QLabel* imgLeft_ = nullptr;
    QLabel* iLeft_ = nullptr;
    QLabel* imgConLeft_ = nullptr;
    QWidget* shpBorder_ = nullptr;
    QPixmap imgbg1_, imgbg2_, imgLeft1_, imgLeft2_;

    int16_t maxHeight_ = 0;
    bool expanded_ = false, resizeAni_ = true, autoExpand_ = true, enabled_ = true;
    uint32_t contractedForeColor_ = 0xC25418, expandedForeColor_ = 0xFFFFFF;
    uint32_t foreColor_ = 0x30A0B8, borderColor_ = 0x80000008, backColor_ = 0xFFFFFF;
    int widthTwips_ = 0, heightTwips_ = 0;
    bool expandedLook_ = true;
    bool animating_ = false;
    bool pressed_ = false;
};

}  // namespace controls
