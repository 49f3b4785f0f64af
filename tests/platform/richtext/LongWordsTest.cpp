#include "platform/richtext/LongWords.h"
#include "platform/richtext/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <gtest/gtest.h>

using platform::richtext::kLongWord;
using platform::richtext::RichTextBox;

namespace {

const QString kProse = QStringLiteral("ordinary words wrap whole at the end of a line ").repeated(20);

// Lines of the document's first paragraph that end inside a word.
int LinesEndingInAWord(RichTextBox& box)
{
    QCoreApplication::processEvents();
    box.document()->documentLayout()->documentSize();
    const QTextBlock block = box.document()->firstBlock();
    int inWord = 0;
    for (int i = 0; i + 1 < block.layout()->lineCount(); ++i) {
        const QTextLine line = block.layout()->lineAt(i);
        if (block.text().at(line.textStart() + line.textLength() - 1) != u' ') ++inWord;
    }
    return inWord;
}

}  // namespace

// Words wrap whole unless a paragraph holds an enormous word: then every line
// breaks where it ends, the only layout whose cost does not grow with the
// square of the word. Loaded, typed or deleted alike.
TEST(LongWordWrap, WordsWrapWholeUnlessTheDocumentHoldsAnEnormousWord)
{
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    const QChar nbsp(0x00A0);
    struct Case {
        const char* name;
        QString other;  // the second paragraph
        bool whole;
    } cases[] = {
        {"no long word", QStringLiteral("short"), true},
        {"a word a letter short", QString(kLongWord - 1, u'x'), true},
        {"an enormous word", QString(kLongWord, u'x'), false},
        {"non-breaking spaces do not end a word", (QStringLiteral("xxxx") + nbsp).repeated(kLongWord / 5 + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setPlainText(kProse + u'\n' + c.other);
        ASSERT_GT(box.document()->firstBlock().layout()->lineCount(), 3);
        EXPECT_EQ(LinesEndingInAWord(box) == 0, c.whole);
    }

    // Typed at the end, one letter too many; deleted again.
    box.setPlainText(kProse + u'\n' + QString(kLongWord - 1, u'x'));
    ASSERT_EQ(LinesEndingInAWord(box), 0);
    QTextCursor c(box.document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("x"));
    EXPECT_GT(LinesEndingInAWord(box), 0);
    c.deletePreviousChar();
    EXPECT_EQ(LinesEndingInAWord(box), 0);
    // A blank typed into the middle of the word ends it too.
    c.insertText(QStringLiteral("x"));
    c.setPosition(box.document()->lastBlock().position() + kLongWord / 2);
    c.insertText(QStringLiteral(" "));
    EXPECT_EQ(LinesEndingInAWord(box), 0);
}
