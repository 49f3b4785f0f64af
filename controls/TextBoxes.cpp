#include "controls/TextBoxes.h"

#include "controls/Accessibility.h"
#include "controls/Ambient.h"
#include "controls/HighlightAndDate.h"
#include "controls/Keys.h"
#include "platform/ui/Colors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace controls {

namespace {

// Shift+Tab, then Right Arrow to the field that then holds the focus: the
// previous field with the caret at the end of its (selected) text.
void queuePreviousField(QLineEdit* box)
{
    QMetaObject::invokeMethod(
        box,
        [box] {
            QWidget* from = box->window()->focusWidget();
            if (!from) from = box;
            QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
            QCoreApplication::sendEvent(from, &backtab);
            if (QWidget* now = box->window()->focusWidget()) {
                QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                QCoreApplication::sendEvent(now, &right);
                QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
                QCoreApplication::sendEvent(now, &up);
            }
        },
        Qt::QueuedConnection);
}

QFont boxFont(const QString& name)
{
    QFont f(name);
    f.setPointSizeF(8.25);
    return f;
}

}  // namespace

TextBoxControl::TextBoxControl(QWidget* parent, Qt::Alignment alignment, int maxLength, const QString& fontName)
    : QWidget(parent)
{
    InstallControlAccessibility();
    box_ = new QLineEdit(this);
    box_->setObjectName("Text1");
    box_->setAlignment(alignment | Qt::AlignVCenter);
    if (maxLength > 0) box_->setMaxLength(maxLength);
    box_->setFont(boxFont(fontName));
    box_->installEventFilter(this);
    setFocusProxy(box_);
    setFocusPolicy(Qt::StrongFocus);
    connect(box_, &QLineEdit::textChanged, this, &TextBoxControl::Change);
    // Assistive tools name the box after the control unless the host names it.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        if (accessibleName().isEmpty()) box_->setAccessibleName(name);
    });
    box_->setGeometry(0, 0, width(), height());
}

QString TextBoxControl::BoxText() const { return box_->text(); }

void TextBoxControl::SetBoxText(const QString& text)
{
    box_->setText(text);
    changed("Text");
}

bool TextBoxControl::Enabled() const { return box_->isEnabled(); }

void TextBoxControl::setEnabled(bool v)
{
    box_->setEnabled(v);
    QWidget::setEnabled(v);
    changed("Enabled");
}

QFont TextBoxControl::Font() const { return box_->font(); }

void TextBoxControl::setFont(const QFont& v)
{
    box_->setFont(v);
    changed("Font");
}

float TextBoxControl::FontSize() const { return float(box_->font().pointSizeF()); }

void TextBoxControl::SetFontSize(float v)
{
    QFont f = box_->font();
    if (v > 0) f.setPointSizeF(v);
    box_->setFont(f);
    changed("FontSize");
}

void TextBoxControl::resizeEvent(QResizeEvent*)
{
    box_->resize(box_->width(), height());
    box_->resize(width(), height());
}

bool TextBoxControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        gotFocus();
        HighlightInput(box_);
        break;
    case QEvent::FocusOut:
        UnhighlightInput(box_);
        lostFocus();
        break;
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        const int typed = VbKeyAscii(e);
        if (typed == 0) break;
        const int key = hostKey(typed);
        if (key == 0) return true;
        if (key == 8 && box_->cursorPosition() == 0 && !box_->hasSelectedText()) queuePreviousField(box_);
        if (key == 13) SendTab(box_, false);
        if (refuses(key)) return true;
        if (key == typed) break;
        // The host replaced the key: type the replacement instead.
        if (key == 8) box_->backspace();
        else if (key >= 32) box_->insert(QString(QChar(char16_t(key))));
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void TextBoxControl::readCommon(const PropertyBag& bag, bool maxLength)
{
    box_->setText(bag.ReadText("Text", QString()));
    box_->setEnabled(bag.ReadBool("Enabled", true));
    if (maxLength) box_->setMaxLength(bag.ReadInt32("MaxLength", 75));
    box_->setFont(bag.ReadFont("Font", AmbientFont(this)));
    QWidget::setEnabled(box_->isEnabled());
}

// ---- NumInt -----------------------------------------------------------------

NumInt::NumInt(QWidget* parent) : TextBoxControl(parent, Qt::AlignRight, 10, QStringLiteral("Verdana"))
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::OleColor(platform::vbWindowBackground));
    setPalette(p);
}

double NumInt::Val(const QString& text)
{
    // Blanks, tabs and line feeds are skipped wherever they stand.
    QString s;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') s += c;
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?)"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch()) return 0;
    QString n = m.captured(0);
    n.replace(u'd', u'e').replace(u'D', u'e');
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString NumInt::Text() const
{
    const double v = Val(BoxText());
    return QString::number(v == 0 ? 0.0 : v, 'g', 15);
}

void NumInt::SetText(const QString& v) { SetBoxText(v); }

QString NumInt::ToolTipText() const { return box_->toolTip(); }

bool NumInt::refuses(int k) const { return !((k >= '0' && k <= '9') || k == 8); }

void NumInt::gotFocus()
{
    if (Val(BoxText()) == 0) box_->clear();
}

void NumInt::ReadProperties(const PropertyBag& bag) { readCommon(bag, false); }

void NumInt::WriteProperties(PropertyBag& bag) const
{
    bag.Write("Text", BoxText(), QString());
    bag.Write("Enabled", Enabled(), true);
    bag.Write("FontSize", FontSize(), 0.0f);
    bag.Write("Font", Font(), AmbientFont(this));
}

// ---- StringCtl --------------------------------------------------------------

StringCtl::StringCtl(QWidget* parent) : TextBoxControl(parent, Qt::AlignLeft, 75, QStringLiteral("Verdana")) {}

void StringCtl::SetText(const QString& v) { SetBoxText(v); }

int StringCtl::MaxLength() const { return box_->maxLength(); }

void StringCtl::SetMaxLength(int v)
{
    box_->setMaxLength(v > 0 ? v : 32767);
    changed("MaxLength");
}

int StringCtl::hostKey(int k)
{
    short key = static_cast<short>(k);
    emit KeyPress(key);
    return key;
}

QString StringCtl::ProperCase(const QString& text)
{
    if (text.isEmpty()) return text;
    QString s = text;
    s[0] = s[0].toUpper();
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == u'\r' && s[i + 1] == u'\n') {
            if (i + 2 < s.size()) s[i + 2] = s[i + 2].toUpper();
        } else if (s[i] == u' ' || s[i] == u'.' || s[i] == u'(' || s[i] == u'[') {
            s[i + 1] = s[i + 1].toUpper();
        }
    }
    return s;
}

void StringCtl::ProperCaseText()
{
    const QString s = ProperCase(box_->text());
    if (s != box_->text()) box_->setText(s);
}

void StringCtl::lostFocus() { ProperCaseText(); }

void StringCtl::ReadProperties(const PropertyBag& bag) { readCommon(bag, true); }

void StringCtl::WriteProperties(PropertyBag& bag) const
{
    bag.Write("Text", BoxText(), QString());
    bag.Write("Enabled", Enabled(), true);
    bag.Write("MaxLength", int32_t(MaxLength()), int32_t(75));
    bag.Write("Font", Font(), AmbientFont(this));
    bag.Write("FontSize", FontSize(), 0.0f);
}

// ---- DateCtl ----------------------------------------------------------------

DateCtl::DateCtl(QWidget* parent) : TextBoxControl(parent, Qt::AlignRight, 0, QStringLiteral("Tahoma")) {}

void DateCtl::SetText(const QString& v) { SetBoxText(v); }

void DateCtl::lostFocus()
{
    const QString s = NormalizeDate(box_->text(), QStringLiteral("DD/MM/YYYY"));
    if (s != box_->text()) box_->setText(s);
}

void DateCtl::ReadProperties(const PropertyBag& bag) { readCommon(bag, false); }

void DateCtl::WriteProperties(PropertyBag& bag) const
{
    bag.Write("Text", BoxText(), QString());
    bag.Write("Enabled", Enabled(), true);
    bag.Write("Font", Font(), AmbientFont(this));
    bag.Write("FontSize", FontSize(), 0.0f);
}

}  // namespace controls
