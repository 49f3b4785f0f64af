#include "platform/richtext/RichTextBox.h"

#include "platform/Error.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "platform/richtext/LongWords.h"
#include "platform/richtext/Rtf.h"
#include "platform/text/Ansi.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace platform::richtext {
namespace {

bool isBulletList(const QTextList* list)
{
    if (!list) return false;
    const auto style = list->format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// Calls f for every block that the cursor's selection touches (the caret's
// block when nothing is selected).
template <typename F>
void forEachBlock(const QTextCursor& c, F&& f)
{
    const QTextDocument* doc = c.document();
    const int start = c.selectionStart(), end = c.selectionEnd();
    for (QTextBlock b = doc->findBlock(start); b.isValid(); b = b.next()) {
        if (!f(b)) return;
        if (b.position() + b.length() > end) return;
    }
}

// The one value that every piece gives, or null once two of them differ.
class CommonValue {
public:
    // False once the values differ: nothing after that changes the answer.
    bool take(const QVariant& v)
    {
        if (!any_) {
            value_ = v;
            any_ = true;
        } else if (v != value_) {
            mixed_ = true;
        }
        return !mixed_;
    }
    bool any() const { return any_; }
    QVariant value() const { return mixed_ ? QVariant() : value_; }

private:
    QVariant value_;
    bool any_ = false;
    bool mixed_ = false;
};

// The one value that every piece of the selection gives, or null when they differ.
template <typename Get>
QVariant commonCharValue(const QTextCursor& c, Get&& get)
{
    if (!c.hasSelection()) return get(c.charFormat());
    const int start = c.selectionStart(), end = c.selectionEnd();
    CommonValue common;
    forEachBlock(c, [&](const QTextBlock& b) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= start || f.position() >= end) continue;
            if (!common.take(get(f.charFormat()))) return false;
        }
        return true;
    });
    return common.any() ? common.value() : get(c.charFormat());
}

template <typename Get>
QVariant commonBlockValue(const QTextCursor& c, Get&& get)
{
    CommonValue common;
    forEachBlock(c, [&](const QTextBlock& b) { return common.take(get(b)); });
    return common.value();
}

// The on/off character formats that the selection reads and sets.
enum class CharFlag { Bold, Italic, Underline };

bool flagOf(const QTextCharFormat& f, CharFlag flag)
{
    switch (flag) {
    case CharFlag::Bold: return f.fontWeight() >= QFont::DemiBold;
    case CharFlag::Italic: return f.fontItalic();
    case CharFlag::Underline: return f.fontUnderline();
    }
    return false;
}

// The flag that the whole selection has, or null when its pieces differ.
QVariant selectionFlag(const QTextCursor& c, CharFlag flag)
{
    return commonCharValue(c, [flag](const QTextCharFormat& f) { return QVariant(flagOf(f, flag)); });
}

// Sets the flag on the selection (or for what is typed next at the caret).
void setSelectionFlag(QTextEdit& box, CharFlag flag, bool on)
{
    QTextCharFormat f;
    switch (flag) {
    case CharFlag::Bold: f.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case CharFlag::Italic: f.setFontItalic(on); break;
    case CharFlag::Underline: f.setFontUnderline(on); break;
    }
    box.mergeCurrentCharFormat(f);
}

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);  // pasting goes through SetSelText as plain text
    new LongWordWrap(this);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::SelChange);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::SelChange);
}

bool RichTextBox::LoadFile(const QString& path)
{
    QFile f(NativePath(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    if (IsRtf(data))
        SetTextRTF(data);
    else
        setPlainText(FromUtf8OrAnsi(data));  // a text file written here or by the suite
    moveCursor(QTextCursor::Start);
    return true;
}

void RichTextBox::SaveFile(const QString& path) const { WriteFileWhole(NativePath(path), TextRTF()); }

QByteArray RichTextBox::TextRTF() const { return WriteRtf(*document()); }

void RichTextBox::SetTextRTF(const QByteArray& rtf)
{
    if (!ReadRtf(rtf, *document())) setPlainText(FromAnsi(rtf));
    moveCursor(QTextCursor::Start);
}

QString RichTextBox::Text() const { return toPlainText(); }

QString RichTextBox::SelText() const
{
    QString s = textCursor().selectedText();
    s.replace(QChar::ParagraphSeparator, u'\n');
    return s;
}

void RichTextBox::SetSelText(const QString& text)
{
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
}

QVariant RichTextBox::SelFontName() const
{
    const QString fallback = document()->defaultFont().family();
    return commonCharValue(textCursor(), [&](const QTextCharFormat& f) {
        const QStringList families = f.fontFamilies().toStringList();
        return QVariant(families.isEmpty() || families.first().isEmpty() ? fallback : families.first());
    });
}

void RichTextBox::SetSelFontName(const QString& name)
{
    QTextCharFormat f;
    f.setFontFamilies({name});
    mergeCurrentCharFormat(f);
}

QVariant RichTextBox::SelFontSize() const
{
    const double fallback = document()->defaultFont().pointSizeF();
    return commonCharValue(textCursor(), [&](const QTextCharFormat& f) {
        return QVariant(f.fontPointSize() > 0 ? f.fontPointSize() : fallback);
    });
}

void RichTextBox::SetSelFontSize(double points)
{
    if (points <= 0) return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeCurrentCharFormat(f);
}

QVariant RichTextBox::SelBold() const { return selectionFlag(textCursor(), CharFlag::Bold); }
void RichTextBox::SetSelBold(bool on) { setSelectionFlag(*this, CharFlag::Bold, on); }
QVariant RichTextBox::SelItalic() const { return selectionFlag(textCursor(), CharFlag::Italic); }
void RichTextBox::SetSelItalic(bool on) { setSelectionFlag(*this, CharFlag::Italic, on); }
QVariant RichTextBox::SelUnderline() const { return selectionFlag(textCursor(), CharFlag::Underline); }
void RichTextBox::SetSelUnderline(bool on) { setSelectionFlag(*this, CharFlag::Underline, on); }

QVariant RichTextBox::SelAlignment() const
{
    return commonBlockValue(textCursor(), [](const QTextBlock& b) {
        const Qt::Alignment a = b.blockFormat().alignment();
        if (a & Qt::AlignHCenter) return QVariant(int(rtfCenter));
        if (a & Qt::AlignRight) return QVariant(int(rtfRight));
        return QVariant(int(rtfLeft));
    });
}

void RichTextBox::SetSelAlignment(int alignment)
{
    QTextBlockFormat f;
    f.setAlignment(alignment == rtfCenter  ? Qt::AlignHCenter
                   : alignment == rtfRight ? Qt::AlignRight
                                           : Qt::AlignLeft);
    QTextCursor c = textCursor();
    c.mergeBlockFormat(f);
    setTextCursor(c);
    emit SelChange();
}

QVariant RichTextBox::SelBullet() const
{
    return commonBlockValue(textCursor(), [](const QTextBlock& b) { return QVariant(isBulletList(b.textList())); });
}

void RichTextBox::SetSelBullet(bool on)
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    QList<QTextBlock> blocks;
    forEachBlock(c, [&](const QTextBlock& b) {
        blocks << b;
        return true;
    });
    if (on) {
        QTextList* list = nullptr;
        for (const QTextBlock& b : blocks)
            if (isBulletList(b.textList())) { list = b.textList(); break; }
        for (const QTextBlock& b : blocks) {
            if (list && b.textList() == list) continue;
            if (b.textList()) b.textList()->remove(b);
            if (list) {
                list->add(b);
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(1);
                QTextCursor bc(b);
                list = bc.createList(lf);
            }
        }
    } else {
        for (const QTextBlock& b : blocks) {
            if (b.textList()) b.textList()->remove(b);
            QTextCursor bc(b);
            QTextBlockFormat f = b.blockFormat();
            f.setIndent(0);
            bc.setBlockFormat(f);
        }
    }
    c.endEditBlock();
    emit SelChange();
}

}  // namespace platform::richtext
