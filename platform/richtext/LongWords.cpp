#include "platform/richtext/LongWords.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace platform::richtext {
namespace {

// Where a line may end for certain: a blank that is not a non-breaking one.
// (Other break chances, a hyphen for one, count as letters: that errs on the
// side of the cheap layout.)
bool isBlank(QChar c) { return c.isSpace() && c.decompositionTag() != QChar::NoBreak; }

bool hasLongWord(const QString& text)
{
    int run = 0;
    for (const QChar c : text) {
        run = isBlank(c) ? 0 : run + 1;
        if (run >= kLongWord) return true;
    }
    return false;
}

// True when a long word reaches into [from, to): looks no further than a long
// word either side, so that a document read in many small pieces costs each
// piece its own length.
bool longWordAt(const QTextDocument& doc, int from, int to)
{
    int start = from;
    while (start > 0 && from - start < kLongWord && !isBlank(doc.characterAt(start - 1))) --start;
    int run = from - start;
    const int end = std::min(doc.characterCount(), to + kLongWord);
    for (int i = from; i < end; ++i) {
        if (isBlank(doc.characterAt(i))) {
            if (i >= to) return false;
            run = 0;
        } else if (++run >= kLongWord) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool HasLongWord(const QTextDocument& doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (hasLongWord(b.text())) return true;
    return false;
}

LongWordWrap::LongWordWrap(QTextEdit* box) : QObject(box), box_(box)
{
    recheck_.setSingleShot(true);
    recheck_.setInterval(0);
    connect(&recheck_, &QTimer::timeout, this, [this] {
        if (doc_) setAnywhere(HasLongWord(*doc_));
    });
    watch(box->document(), HasLongWord(*box->document()));
}

void LongWordWrap::SetDocument(QTextDocument* doc)
{
    // The document the box holds is laid out again when the wrapping changes:
    // it changes to anywhere before the box takes the document, back after.
    const bool anywhere = doc && HasLongWord(*doc);
    if (anywhere) setAnywhere(true);
    box_->setDocument(doc);
    if (!anywhere) setAnywhere(false);
    watch(box_->document(), anywhere);
}

void LongWordWrap::watch(QTextDocument* doc, bool anywhere)
{
    if (doc_) disconnect(doc_, nullptr, this, nullptr);
    doc_ = doc;
    // contentsChange comes before the layout sees the change.
    connect(doc, &QTextDocument::contentsChange, this, &LongWordWrap::changed);
    setAnywhere(anywhere);
}

void LongWordWrap::changed(int from, int, int added)
{
    if (box_->wordWrapMode() == QTextOption::WrapAnywhere) {
        // Whether the long word is gone may wait for the changes in hand:
        // wrapping at words again is only a matter of looks.
        recheck_.start();
        return;
    }
    if (longWordAt(*doc_, from, from + added)) setAnywhere(true);
}

void LongWordWrap::setAnywhere(bool anywhere)
{
    const auto mode = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (box_->wordWrapMode() != mode) box_->setWordWrapMode(mode);
}

}  // namespace platform::richtext
