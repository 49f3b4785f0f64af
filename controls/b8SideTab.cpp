#include "controls/b8SideTab.h"

#include "controls/Accessibility.h"
#include "controls/Ambient.h"
#include "controls/Keys.h"
#include "platform/Error.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Events.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace controls {

namespace {

constexpr int kStripHeight = 23;

int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

QImage gradientStrip(QColor top, QColor bottom)
{
    QImage img(1, kStripHeight, QImage::Format_RGB32);
    const QColor line(0, 32, 112);
    for (int y = 0; y < kStripHeight; ++y) {
        if (y == 0 || y == kStripHeight - 1) {
            img.setPixelColor(0, y, line);
            continue;
        }
        const double t = double(y - 1) / double(kStripHeight - 3);
        img.setPixelColor(0, y, QColor(int(top.red() + (bottom.red() - top.red()) * t),
                                       int(top.green() + (bottom.green() - top.green()) * t),
                                       int(top.blue() + (bottom.blue() - top.blue()) * t)));
    }
    return img;
}

// The border: a 1-pixel outline that lets the mouse through.
class BorderShape : public QWidget {
public:
    explicit BorderShape(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(color, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
};

}  // namespace

QImage b8SideTab::ExpandedGradient() { return gradientStrip(QColor(132, 170, 235), QColor(36, 78, 182)); }
QImage b8SideTab::ContractedGradient() { return gradientStrip(QColor(214, 226, 248), QColor(150, 176, 228)); }

QImage b8SideTab::EndPicture(bool expanded)
{
    QImage img(1, kStripHeight, QImage::Format_RGB32);
    img.fill(expanded ? QColor(24, 64, 168) : QColor(72, 108, 196));
    return img;
}

b8SideTab::b8SideTab(QWidget* parent) : QWidget(parent)
{
    InstallControlAccessibility();
    imgbg1_ = QPixmap::fromImage(ExpandedGradient());
    imgbg2_ = QPixmap::fromImage(ContractedGradient());
    imgLeft1_ = QPixmap::fromImage(EndPicture(true));
    imgLeft2_ = QPixmap::fromImage(EndPicture(false));

    auto image = [this](QWidget* parent, const char* name, const QPixmap& pm) {
        auto* l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setPixmap(pm);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(0, 0, pm.width(), pm.height());
        l->installEventFilter(this);
        return l;
    };
    iLeft_ = image(this, "iLeft", imgLeft1_);
    imgConLeft_ = image(this, "imgConLeft", imgLeft1_);
    auto* border = new BorderShape(this);
    border->setObjectName("shpBorder");
    border->color = platform::OleColor(borderColor_);
    shpBorder_ = border;

    bgCaption_ = new QWidget(this);
    bgCaption_->setObjectName("bgCaption");
    bgCaption_->setGeometry(1, 0, 1, kStripHeight);
    imgTitleBG_ = image(bgCaption_, "imgTitleBG", imgbg1_);
    imgTitleBG_->setScaledContents(true);
    imgLeft_ = image(bgCaption_, "imgLeft", imgLeft1_);
    lblCaption_ = new QLabel(bgCaption_);
    lblCaption_->setObjectName("lblCaption");
    lblCaption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCaption_->setAttribute(Qt::WA_TranslucentBackground);
    lblCaption_->installEventFilter(this);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    lblCaption_->setFont(f);
    lblCaption_->setText(QStringLiteral("b8SideTab"));
    SetCaptionColor(foreColor_);

    setAutoFillBackground(true);
    SetBackColor(backColor_);
    widthTwips_ = platform::PixelsToTwipsX(width());
    heightTwips_ = platform::PixelsToTwipsY(height());
    layout();
}

bool b8SideTab::isConstituent(const QObject* o) const
{
    return o == bgCaption_ || o == iLeft_ || o == imgConLeft_ || o == shpBorder_;
}

QList<QWidget*> b8SideTab::ContainedControls() const
{
    QList<QWidget*> list;
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !isConstituent(w) && !w->isWindow()) list << w;
    return list;
}

// ---- caption and font -------------------------------------------------------

QString b8SideTab::Caption() const { return lblCaption_->text(); }

void b8SideTab::SetCaption(const QString& v)
{
    lblCaption_->setText(v);
    NotifyAccessibleName(this);
    changed("Caption");
}

QFont b8SideTab::Font() const { return lblCaption_->font(); }

void b8SideTab::SetLabelFont(const QFont& f) { lblCaption_->setFont(f); }

void b8SideTab::setFont(const QFont& v)
{
    SetLabelFont(v);
    QWidget::setFont(v);
    changed("Font");
}

bool b8SideTab::FontBold() const { return Font().bold(); }
bool b8SideTab::FontItalic() const { return Font().italic(); }
QString b8SideTab::FontName() const { return Font().family(); }
float b8SideTab::FontSize() const { return float(Font().pointSizeF()); }
bool b8SideTab::FontStrikethru() const { return Font().strikeOut(); }
bool b8SideTab::FontUnderline() const { return Font().underline(); }

void b8SideTab::SetFontBold(bool v)
{
    QFont f = Font();
    f.setBold(v);
    SetLabelFont(f);
    changed("FontBold");
}

void b8SideTab::SetFontItalic(bool v)
{
    QFont f = Font();
    f.setItalic(v);
    SetLabelFont(f);
    changed("FontItalic");
}

void b8SideTab::SetFontName(const QString& v)
{
    QFont f = Font();
    f.setFamily(v);
    SetLabelFont(f);
    changed("FontName");
}

void b8SideTab::SetFontSize(float v)
{
    QFont f = Font();
    if (v > 0) f.setPointSizeF(v);
    SetLabelFont(f);
    changed("FontSize");
}

void b8SideTab::SetFontStrikethru(bool v)
{
    QFont f = Font();
    f.setStrikeOut(v);
    SetLabelFont(f);
    changed("FontStrikethru");
}

void b8SideTab::SetFontUnderline(bool v)
{
    QFont f = Font();
    f.setUnderline(v);
    SetLabelFont(f);
    changed("FontUnderline");
}

void b8SideTab::SetCaptionColor(uint32_t c)
{
    foreColor_ = c;
    QPalette p = lblCaption_->palette();
    p.setColor(QPalette::WindowText, platform::OleColor(c));
    lblCaption_->setPalette(p);
}

void b8SideTab::SetForeColor(uint32_t v)
{
    SetCaptionColor(v);
    changed("ForeColor");
}

// ---- simple properties ------------------------------------------------------

void b8SideTab::SetMaxHeight(int16_t v)
{
    maxHeight_ = v;
    changed("MaxHeight");
}

void b8SideTab::SetResizeAni(bool v)
{
    resizeAni_ = v;
    changed("ResizeAni");
}

void b8SideTab::SetBorderColor(uint32_t v)
{
    borderColor_ = v;
    static_cast<BorderShape*>(shpBorder_)->color = platform::OleColor(v);
    shpBorder_->update();
    changed("BorderColor");
}

void b8SideTab::SetAutoExpand(bool v)
{
    autoExpand_ = v;
    changed("AutoExpand");
}

void b8SideTab::setEnabled(bool v)
{
    for (QWidget* w : ContainedControls()) {
        // A control without the property (or refusing it) is skipped.
        QMetaObject::invokeMethod(w, "setEnabled", Qt::DirectConnection, Q_ARG(bool, v));
    }
    enabled_ = v;
    changed("Enabled");
}

void b8SideTab::SetContractedForeColor(uint32_t v)
{
    contractedForeColor_ = v;
    changed("ContractedForeColor");
}

void b8SideTab::SetExpandedForeColor(uint32_t v)
{
    expandedForeColor_ = v;
    changed("ExpandedForeColor");
}

void b8SideTab::SetBackColor(uint32_t v)
{
    backColor_ = v;
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::OleColor(v));
    setPalette(p);
    changed("BackColor");
}

// ---- placement --------------------------------------------------------------

int b8SideTab::Left() const { return platform::PixelsToTwipsX(x()); }
int b8SideTab::Top() const { return platform::PixelsToTwipsY(y()); }
void b8SideTab::SetLeft(int twips) { move(roundEven(double(twips) / platform::TwipsPerPixelX()), y()); }
void b8SideTab::SetTop(int twips) { move(x(), roundEven(double(twips) / platform::TwipsPerPixelY())); }

void b8SideTab::SetWidth(int twips)
{
    widthTwips_ = twips;
    resize(std::max(0, roundEven(double(twips) / platform::TwipsPerPixelX())), height());
}

void b8SideTab::SetHeight(int twips)
{
    heightTwips_ = twips;
    resize(width(), std::max(0, roundEven(double(twips) / platform::TwipsPerPixelY())));
}

int b8SideTab::ContractedHeight() const { return bgCaption_->height() * platform::TwipsPerPixelY(); }

// ---- layout -----------------------------------------------------------------

void b8SideTab::resizeEvent(QResizeEvent*)
{
    // A size given in pixels (by a layout) replaces the twips that no longer match it.
    if (roundEven(double(widthTwips_) / platform::TwipsPerPixelX()) != width())
        widthTwips_ = platform::PixelsToTwipsX(width());
    if (roundEven(double(heightTwips_) / platform::TwipsPerPixelY()) != height())
        heightTwips_ = platform::PixelsToTwipsY(height());
    layout();
}

void b8SideTab::layoutConLeft() { imgConLeft_->setGeometry(width() - imgConLeft_->width(), 0, imgConLeft_->width(), height()); }

void b8SideTab::layout()
{
    const int W = width(), H = height();
    iLeft_->setGeometry(0, 0, iLeft_->width(), H);
    bgCaption_->setGeometry(iLeft_->width(), 0, std::max(0, W - iLeft_->width()), bgCaption_->height());
    imgLeft_->move(bgCaption_->width() - imgLeft_->width(), 0);
    imgTitleBG_->setGeometry(0, 0, std::max(0, bgCaption_->width() - imgLeft_->width()), kStripHeight);
    lblCaption_->setGeometry(iLeft_->width(), 4, std::max(0, W), kStripHeight - 4);
    layoutConLeft();
    shpBorder_->setGeometry(iLeft_->width(), 0, W, H);
    emit Resize();
}

void b8SideTab::SetLook(bool expanded)
{
    expandedLook_ = expanded;
    imgTitleBG_->setPixmap(expanded ? imgbg1_ : imgbg2_);
    imgLeft_->setPixmap(expanded ? imgLeft1_ : imgLeft2_);
}

// ---- expanding and contracting ----------------------------------------------

void b8SideTab::animate(bool processDuringWait)
{
    const double tpp = platform::TwipsPerPixelY();
    // Twice the distance in pixels, in twips: about half the twips per pixel in steps.
    int step = roundEven(double(maxHeight_ - heightTwips_) / tpp * 2);
    if (step < 1) step = 1;  // a tiny distance still ends
    while (maxHeight_ > heightTwips_) {
        const int before = heightTwips_;
        SetHeight(heightTwips_ + step);
        uint32_t start;
        if (processDuringWait) {
            start = platform::GetTickCount();
            while (platform::GetTickCount() - start < 4) platform::DoEvents();
        } else {
            platform::DoEvents();
            start = platform::GetTickCount();
            while (platform::GetTickCount() - start < 4) {
            }
        }
        // A host or layout that holds the bar back (it did not grow) ends the animation.
        if (heightTwips_ <= before) break;
    }
}

void b8SideTab::SetExpanded(bool v)
{
    if (!AmbientUserMode(this)) throw platform::Error(QStringLiteral("Set not permitted"), 387);
    // A request that arrives while the bar is moving is ignored.
    if (animating_) return;
    if (v) {
        SetLook(true);
        layoutConLeft();
        if (resizeAni_) {
            if (maxHeight_ > heightTwips_) {
                animating_ = true;
                animate(false);
                animating_ = false;
                expanded_ = true;
                SetLook(true);
                layoutConLeft();
                SetCaptionColor(expandedForeColor_);
                emit CompleteExpand();
            } else {
                expanded_ = false;
            }
        } else {
            SetHeight(maxHeight_);
            expanded_ = true;
            SetCaptionColor(expandedForeColor_);
            emit CompleteExpand();
        }
    } else {
        contract();
    }
    changed("Expanded");
}

void b8SideTab::contract()
{
    SetHeight(ContractedHeight());
    expanded_ = false;
    SetLook(false);
    SetCaptionColor(contractedForeColor_);
    emit CompleteContract();
}

void b8SideTab::HideExpand()
{
    if (animating_) return;
    if (expanded_) {
        contract();
    } else if (resizeAni_) {
        if (maxHeight_ <= heightTwips_) {
            expanded_ = false;
            SetCaptionColor(contractedForeColor_);
            return;
        }
        animating_ = true;
        animate(true);
        animating_ = false;
        expanded_ = true;
        SetLook(true);
        layoutConLeft();
        SetCaptionColor(expandedForeColor_);
        emit CompleteExpand();
    } else {
        SetHeight(maxHeight_);
        expanded_ = true;
        SetCaptionColor(expandedForeColor_);
        emit CompleteExpand();
    }
}

// ---- mouse ------------------------------------------------------------------

bool b8SideTab::eventFilter(QObject* watched, QEvent* event)
{
    const bool strip = watched == lblCaption_ || watched == imgTitleBG_ || watched == imgLeft_;
    const bool edge = watched == iLeft_ || watched == imgConLeft_;
    if (!strip && !edge) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (strip) emit CaptionClick();
        return true;
    case QEvent::MouseButtonRelease:
        if (strip) {
            auto* e = static_cast<QMouseEvent*>(event);
            if (autoExpand_) {
                try {
                    SetExpanded(!expanded_);
                } catch (const platform::Error&) {
                    // a designer's bar does not move
                }
            }
            short button = VbButton(e->button()), shift = VbShift(e->modifiers());
            float x = float(e->position().x()), y = float(e->position().y());
            emit CaptionMouseUp(button, shift, x, y);
        }
        return true;
    case QEvent::MouseMove: return true;
    default: return false;
    }
}

void b8SideTab::mousePressEvent(QMouseEvent*) { pressed_ = true; }

void b8SideTab::mouseReleaseEvent(QMouseEvent* e)
{
    const bool click = pressed_ && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click) emit Click();
}

// ---- persistence ------------------------------------------------------------

void b8SideTab::ReadProperties(const PropertyBag& bag)
{
    lblCaption_->setText(bag.ReadText("Caption", QStringLiteral("b8SideTab")));
    QFont f = bag.ReadFont("Font", AmbientFont(this));
    f.setBold(bag.ReadBool("FontBold", false));
    f.setItalic(bag.ReadBool("FontItalic", false));
    f.setFamily(bag.ReadText("FontName", f.family()));
    const float size = bag.ReadSingle("FontSize", float(f.pointSizeF()));
    if (size > 0) f.setPointSizeF(size);
    f.setStrikeOut(bag.ReadBool("FontStrikethru", false));
    f.setUnderline(bag.ReadBool("FontUnderline", false));
    SetLabelFont(f);
    QWidget::setFont(f);
    SetCaptionColor(bag.ReadColor("ForeColor", 0x30A0B8));
    maxHeight_ = bag.ReadInt16("MaxHeight", 0);
    expanded_ = bag.ReadBool("Expanded", false);
    resizeAni_ = bag.ReadBool("ResizeAni", true);
    borderColor_ = bag.ReadColor("BorderColor", 0x80000008);
    static_cast<BorderShape*>(shpBorder_)->color = platform::OleColor(borderColor_);
    autoExpand_ = bag.ReadBool("AutoExpand", true);
    // Only the flag: the contained controls keep their own stored state.
    enabled_ = bag.ReadBool("Enabled", true);
    contractedForeColor_ = bag.ReadColor("ContractedForeColor", 0xC25418);
    expandedForeColor_ = bag.ReadColor("ExpandedForeColor", 0xFFFFFF);
    backColor_ = bag.ReadColor("BackColor", 0xFFFFFF);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::OleColor(backColor_));
    setPalette(p);
    NotifyAccessibleName(this);
}

void b8SideTab::WriteProperties(PropertyBag& bag) const
{
    const QFont f = Font();
    const QFont ambient = AmbientFont(this);
    bag.Write("Caption", Caption(), QStringLiteral("b8SideTab"));
    bag.Write("Font", f, ambient);
    bag.Write("FontBold", f.bold(), false);
    bag.Write("FontItalic", f.italic(), false);
    bag.Write("FontName", f.family(), QString());
    bag.Write("FontSize", float(f.pointSizeF()), 0.0f);
    bag.Write("FontStrikethru", f.strikeOut(), false);
    bag.Write("FontUnderline", f.underline(), false);
    bag.WriteColor("ForeColor", foreColor_, 0x30A0B8);
    bag.Write("MaxHeight", maxHeight_, int16_t(0));
    bag.Write("Expanded", expanded_, false);
    bag.Write("ResizeAni", resizeAni_, true);
    bag.WriteColor("BorderColor", borderColor_, 0x80000008);
    bag.Write("AutoExpand", autoExpand_, true);
    bag.Write("Enabled", enabled_, true);
    bag.WriteColor("ContractedForeColor", contractedForeColor_, 0xC25418);
    bag.WriteColor("ExpandedForeColor", expandedForeColor_, 0xFFFFFF);
    bag.WriteColor("BackColor", backColor_, 0xFFFFFF);
}

}  // namespace controls
