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
    void setCaption(const QString& value);
    QFont Font() const;
    void setFont(const QFont& value);
    bool FontBold() const;
    void setFontBold(bool value);
    bool FontItalic() const;
    void setFontItalic(bool value);
    QString FontName() const;
    void setFontName(const QString& value);
    float FontSize() const;
    void setFontSize(float value);
    bool FontStrikethru() const;
    void setFontStrikethru(bool value);
    bool FontUnderline() const;
    void setFontUnderline(bool value);
    uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(uint32_t value);
    int16_t MaxHeight() const { return maxHeight_; }
    void setMaxHeight(int16_t value);
    bool Expanded() const { return expanded_; }
    // Fails with error 387 while the host is in design mode.
    void setExpanded(bool value);
    bool ResizeAni() const { return resizeAni_; }
    void setResizeAni(bool value);
    uint32_t BorderColor() const { return borderColor_; }
    void setBorderColor(uint32_t value);
    bool AutoExpand() const { return autoExpand_; }
    void setAutoExpand(bool value);
    void HideExpand();
    bool Enabled() const { return enabled_; }
    QList<QWidget*> ContainedControls() const;
    uint32_t ContractedForeColor() const { return contractedForeColor_; }
    void setContractedForeColor(uint32_t value);
    uint32_t ExpandedForeColor() const { return expandedForeColor_; }
    void setExpandedForeColor(uint32_t value);
    uint32_t BackColor() const { return backColor_; }
    void setBackColor(uint32_t value);

    // Placement in twips, as the hosting framework gives every control.
    int Left() const;
    void setLeft(int twips);
    int Top() const;
    void setTop(int twips);
    int Width() const { return widthTwips_; }
    void setWidth(int twips);
    int Height() const { return heightTwips_; }
    void setHeight(int twips);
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
    void setCaptionColor(uint32_t color);
    void setLook(bool expanded);
    void expand(bool notify, bool processDuringWait, bool setPicturesFirst);
    void contract();
    void animate(bool processDuringWait);
    void setLabelFont(const QFont& font);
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
