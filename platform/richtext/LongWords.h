#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTextDocument;
class QTextEdit;

namespace platform::richtext {

// Qt lays out a word wider than its line (QTextOption::WrapAtWordBoundaryOrAnywhere)
// by reading on to the word's end before it breaks the word, once for every line the
// word fills: a word of n letters costs n * n / (letters per line), minutes for a
// million. Breaking anywhere reads each letter once. No line of a text box holds
// kLongWord letters, so a word that long breaks anywhere in either mode; the
// document's other words lose only that they too may break at a line's end.
constexpr int kLongWord = 1000;

// True when a paragraph of the document holds kLongWord characters without a blank
// (a non-breaking space is none).
bool HasLongWord(const QTextDocument& doc);

// Keeps a text box's wrapping in step with its document while it is loaded and
// edited: lines break anywhere while the document holds a long word, else at word
// boundaries (and a word wider than the line anywhere). A child of the box.
class LongWordWrap : public QObject {
public:
    explicit LongWordWrap(QTextEdit* box);
    // Gives the box another document, its wrapping set before the box lays it out.
    void SetDocument(QTextDocument* doc);

private:
    QTextEdit* box_;
    QPointer<QTextDocument> doc_;
    QTimer recheck_;
    // Follows the edits of the box's document, which holds a long word or not.
    void watch(QTextDocument* doc, bool anywhere);
    void changed(int from, int removed, int added);
    void setAnywhere(bool anywhere);
};

}  // namespace platform::richtext
