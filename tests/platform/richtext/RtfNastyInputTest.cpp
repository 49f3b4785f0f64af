/*
 * Feeds damaged, extreme and oddly ordered RTF to the two readers, ReadRtf and ReadRtfText. An
 * entry of kNasty goes through two tests: one reads it into a document, then writes and rereads
 * that document; the other checks that the text pass finds the same paragraphs. Further tests
 * repeat the second check on well-formed input and on fixture files. Paragraphs() and TextPass()
 * bring both readers' results to the same form, a list of non-empty paragraphs.
 */
#include "platform/richtext/Rtf.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace platform::richtext;

namespace {

struct Nasty {
    const char* name;
    QByteArray data;
    QString text;  // what must still be read ("" = anything)
};

QByteArray Repeat(const char* s, int n) { return QByteArray(s).repeated(n); }

// The names become test names, so they must stay distinct once punctuation has turned into
// underscores. The entry with a zero byte states its length, 15, because a C string would end
// after the 8 characters before that byte.
const Nasty kNasty[] = {
    {"unbalanced open", "{\\rtf1 {{{{ abc", "abc"},
    {"unbalanced close", "{\\rtf1 abc}}}}}} def}", "abc"},
    {"huge font size", "{\\rtf1 {\\fs999999999999 big}\\fs-5 neg\\par}", "bigneg"},
    {"huge lengths", "{\\rtf1\\li99999999999\\fi-99999999999\\sb-5\\paperw0\\paperh-4 x\\par}", "x"},
    {"deep nesting", "{\\rtf1 " + Repeat("{", 200000) + "deep" + Repeat("}", 200000) + "}", "deep"},
    {"deep nesting unclosed", "{\\rtf1 " + Repeat("{\\b ", 100000) + "z", "z"},
    {"truncated hex", "{\\rtf1 ab\\'4", "ab"},
    {"truncated hex after backslash", "{\\rtf1 ab\\'", "ab"},
    {"bad hex", "{\\rtf1 a\\'zzb\\par}", "azzb"},
    {"lone backslash", "{\\rtf1 x\\", "x"},
    {"unicode extremes", "{\\rtf1 \\u-1?\\u65535?\\u99999999999?\\u-99999?\\uc999\\u65 skipped\\par}", ""},
    {"binary run past the end", "{\\rtf1 before\\bin999999999 after", "before"},
    {"table pieces out of order", "{\\rtf1 \\row\\cell\\cellx-5\\cellx99999999\\row\\intbl a\\cell\\nestcell\\row b\\par}", ""},
    {"a thousand cells", "{\\rtf1\\trowd" + Repeat("\\cellx100", 1000) + "\\intbl" + Repeat("c\\cell", 1000) + "\\row}", ""},
    {"truncated table", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl one\\cell tw", "one"},
    {"merges without a start", "{\\rtf1\\trowd\\clmrg\\cellx100\\clvmrg\\cellx200\\intbl a\\cell b\\cell\\row}", ""},
    {"vertical merge across rows of different width",
     "{\\rtf1\\trowd\\clvmgf\\cellx100\\cellx200\\cellx300\\intbl a\\cell b\\cell c\\cell\\row"
     "\\trowd\\clvmrg\\cellx300\\intbl\\cell\\row\\trowd\\clvmrg\\cellx100\\cellx200\\intbl x\\cell y\\cell\\row}", ""},
    {"lists without definitions", "{\\rtf1{\\pntxtb x}\\ls99999\\ilvl-3{\\listtext }a\\par{\\*\\pn}b\\par}", "a"},
    {"colour table abuse", "{\\rtf1{\\colortbl\\red999\\green-1;;;}{\\cf99999 x}{\\cf-1\\highlight-7 y}\\par}", "xy"},
    {"font table abuse", "{\\rtf1{\\fonttbl{\\f-1 ;}{\\f99999999999 " + Repeat("n", 10000) + ";}\\f3 bare}{\\f3 t}\\par}", "t"},
    {"many tabs", "{\\rtf1" + Repeat("\\tx100", 10000) + " t\\par}", "t"},
    {"nul bytes", QByteArray("{\\rtf1 a\0b\\par}", 15), "ab"},
    {"cell boundaries on top of each other",
     "{\\rtf1\\trowd\\cellx3000\\cellx3000\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row\\trowd\\cellx9638\\cellx9638"
     "\\intbl d\\cell\\cell\\row after\\par}",
     "after"},
    {"structure characters as unicode", "{\\rtf1 a\\u10?b\\u8233?c\\u-560?\\u-559?\\u1?d\\par}", "abcd"},
    {"control word too long", "{\\rtf1 \\" + Repeat("a", 5000) + " ok\\par}", "ok"},
};

class RtfNastyInput : public ::testing::TestWithParam<Nasty> {};

TEST_P(RtfNastyInput, ReadsWithoutCrashingAndKeepsTheText)
{
    const Nasty& n = GetParam();
    QTextDocument doc;
    // Damage after the opening {\rtf1 is no ground for refusal: the reader must return true for
    // the whole table.
    EXPECT_TRUE(ReadRtf(n.data, doc));
    if (!n.text.isEmpty()) {
        // Newlines go first, so the expected text may run across paragraphs, as "bigneg" could;
        // contains() leaves open what else was read around it.
        EXPECT_TRUE(doc.toPlainText().remove(u'\n').contains(n.text)) << doc.toPlainText().toStdString();
    }
    // what was read can be written and read again
    QTextDocument again;
    EXPECT_TRUE(ReadRtf(WriteRtf(doc), again));
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
}

// The paragraphs of a document that are not empty, table cells included, in order.
QStringList Paragraphs(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (!b.text().isEmpty()) out << b.text();
    return out;
}

// Every paragraph of the text pass ends in a separator, so split() leaves an empty last piece.
// Removing the empty strings drops it together with empty paragraphs, which Paragraphs() leaves
// out too: a, nothing, b becomes a, b.
QStringList TextPass(const QByteArray& data)
{
    QString text;
    EXPECT_TRUE(ReadRtfText(data, text));
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QChar::ParagraphSeparator));
    QStringList out = text.split(QChar::ParagraphSeparator);
    out.removeAll(QString());
    return out;
}

// The word search reads documents through the text pass: it must hold the
// paragraphs that reading into a document holds.
TEST_P(RtfNastyInput, TextPassGivesTheDocumentsParagraphs)
{
    QTextDocument doc;
    ReadRtf(GetParam().data, doc);
    EXPECT_EQ(TextPass(GetParam().data), Paragraphs(doc));
}

// The two readers are compared with each other; no expected text is given. The cases cover
// headers, fields, list marker text, merged cells and a last paragraph without \par.
TEST(RtfTextPass, GivesTheDocumentsParagraphs)
{
    const QByteArray cases[] = {
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator x;}"
        "{\\header head text\\par}\\f0\\fs20 Plain {\\b bold}{\\cf1 red}\\line next\\tab tab\\~nbsp\\par"
        "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}\\par \\'e9\\u8364?\\u-3913?x\\par}",
        "{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}one\\par{\\listtext a)\\tab}\\ls1 two\\par\\pard after\\page page\\par}",
        "{\\rtf1\\trowd\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000\\intbl a\\par a2\\cell b\\cell c\\cell\\row"
        "\\trowd\\clvmgf\\cellx1000\\cellx3000\\intbl d\\cell e\\cell\\row\\trowd\\clvmrg\\cellx1000\\cellx3000"
        "\\intbl gone\\cell f\\cell\\row\\pard out\\par}",
        "{\\rtf1 no closing paragraph",
        "{\\rtf1}",
    };
    for (const QByteArray& data : cases) {
        SCOPED_TRACE(data.constData());
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(data, doc));
        EXPECT_EQ(TextPass(data), Paragraphs(doc));
    }
    for (const char* name : {":/richtext/fixtures/libreoffice-style.rtf", ":/richtext/fixtures/libreoffice-writer.rtf", ":/richtext/fixtures/welcome-note.rtf"}) {
        SCOPED_TRACE(name);
        QFile f(QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(data, doc));
        const QStringList paragraphs = Paragraphs(doc);
        // Two empty lists would be equal, so the document must first prove to hold more than two
        // paragraphs.
        EXPECT_GT(paragraphs.size(), 2);
        EXPECT_EQ(TextPass(data), paragraphs);
    }
    // Starts with old content to show that a refusal also clears the caller's string.
    QString text = QStringLiteral("left over");
    EXPECT_FALSE(ReadRtfText("plain text", text));
    EXPECT_TRUE(text.isEmpty());
}

// GoogleTest accepts only letters, digits and underscores in these names: "huge font size" becomes
// "huge_font_size".
INSTANTIATE_TEST_SUITE_P(Corpus, RtfNastyInput, ::testing::ValuesIn(kNasty), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p) n += std::isalnum(*p) ? *p : '_';
    return n;
});

}  // namespace
