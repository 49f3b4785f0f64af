/*
 * Turns a QTextDocument into RTF bytes, and loads and stores the page measures kept as dynamic
 * properties on the document. The body is produced first: the frame tree is walked, and each
 * paragraph or table row is appended to a buffer while fonts, colours and lists get their numbers
 * on first use. The header goes in front afterwards, because its font, colour and list tables can
 * be written only once those numbers are known. A table met directly in a frame becomes RTF rows,
 * while one nested inside a cell is flattened into paragraphs of that cell.
 */
#include "platform/richtext/Rtf.h"

#include "platform/text/Ansi.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::richtext {

namespace {
// The order is a contract with the arrays in GetPageSetup and SetPageSetup: entries 0 to 5 pair
// with the six integer fields by position, and entry 6 is the landscape flag, handled apart.
// Reordering one side alone would swap measures.
const char* const kPageKeys[] = {"rtfPaperWidth", "rtfPaperHeight", "rtfMarginLeft", "rtfMarginRight",
                                 "rtfMarginTop",  "rtfMarginBottom", "rtfLandscape"};
}

// Rounds to the nearest twip instead of truncating, with halves going away from zero, so negative
// indents round symmetrically with positive ones.
int UnitsToTwips(double units) { return static_cast<int>(std::lround(units * kTwipsPerUnit)); }

// Starts from the defaults of PageSetup and overwrites a measure only when the document carries
// that property, so a document without them still yields a complete page.
PageSetup GetPageSetup(const QTextDocument& doc)
{
    PageSetup p;
    int* fields[] = {&p.paperWidth, &p.paperHeight, &p.marginLeft, &p.marginRight, &p.marginTop, &p.marginBottom};
    for (int i = 0; i < 6; ++i) {
        const QVariant v = doc.property(kPageKeys[i]);
        if (v.isValid()) *fields[i] = v.toInt();
    }
    // Unlike the measures, this is assigned unconditionally: an absent property gives an invalid
    // variant, which reads as false.
    p.landscape = doc.property(kPageKeys[6]).toBool();
    return p;
}

// Writes all seven properties, so a later GetPageSetup on the same document takes nothing from the
// defaults.
void SetPageSetup(QTextDocument& doc, const PageSetup& p)
{
    const int fields[] = {p.paperWidth, p.paperHeight, p.marginLeft, p.marginRight, p.marginTop, p.marginBottom};
    for (int i = 0; i < 6; ++i) doc.setProperty(kPageKeys[i], fields[i]);
    doc.setProperty(kPageKeys[6], p.landscape);
}

namespace {

bool IsBullet(QTextListFormat::Style st)
{
    return st == QTextListFormat::ListDisc || st == QTextListFormat::ListCircle || st == QTextListFormat::ListSquare;
}
// The font belongs with the character from bulletMark: the same code shows a different glyph in
// another font, so a style must be changed in both functions together.
QString bulletFont(QTextListFormat::Style st)
{
    return st == QTextListFormat::ListCircle ? QStringLiteral("Courier New")
           : st == QTextListFormat::ListSquare ? QStringLiteral("Wingdings")
                                               : QStringLiteral("Symbol");
}
QByteArray bulletMark(QTextListFormat::Style st)
{
    return st == QTextListFormat::ListCircle ? "o" : st == QTextListFormat::ListSquare ? "\\'a7" : "\\'b7";
}

// Meant for one run() per object: the body buffer and the number tables only grow and are not
// cleared. The document is held by reference and must outlive the writer.
class Writer {
public:
    explicit Writer(const QTextDocument& doc) : doc_(doc), page_(GetPageSetup(doc)) {}
    QByteArray run();

private:
    const QTextDocument& doc_;
    PageSetup page_;
    // Position is the \f number already written into the body, so entries may be appended but not
    // removed or reordered.
    QStringList fonts_;
    // Position plus one is the colour number, since number 0 is the automatic colour.
    std::vector<QColor> colors_;
    // Body only; run() puts the header before it and the closing brace after it.
    QByteArray out_;
    std::vector<QTextList*> lists_;  // by \ls number less one

    int listNumber(QTextList* list);
    QByteArray listTable();

    int fontIndex(const QString& family);
    int colorIndex(const QColor& c);
    void escape(const QString& text, QByteArray& to) const;
    QByteArray charProps(const QTextCharFormat& f);
    QByteArray paraProps(const QTextBlock& b);
    void writeBlock(const QTextBlock& b, bool inTable, bool cellEnd);
    void writeFrame(QTextFrame* frame);
    void writeTable(QTextTable* table);
    void borderProps(const char* side, const QTextTableCellFormat& cf, const QTextTableFormat& tf, int which);
    static void collectBlocks(QTextFrame::iterator it, std::vector<QTextBlock>& blocks);
};

// Returns the number of the family, adding it on first use. An empty family stands for the
// document's default font, so text without its own font shares that entry.
int Writer::fontIndex(const QString& family)
{
    const QString name = family.isEmpty() ? doc_.defaultFont().family() : family;
    int i = static_cast<int>(fonts_.indexOf(name));
    if (i < 0) {
        fonts_.append(name);
        i = static_cast<int>(fonts_.size()) - 1;
    }
    return i;
}

// Numbers lists from 1 in the order the body first meets them. Lists are told apart by pointer, so
// two lists with equal formats still count separately.
int Writer::listNumber(QTextList* list)
{
    const auto it = std::find(lists_.begin(), lists_.end(), list);
    if (it != lists_.end()) return static_cast<int>(it - lists_.begin()) + 1;
    lists_.push_back(list);
    return static_cast<int>(lists_.size());
}

// One list of one level per list of the document, each under its own \ls.
QByteArray Writer::listTable()
{
    if (lists_.empty()) return {};
    QByteArray t = "{\\*\\listtable\n";
    for (size_t i = 0; i < lists_.size(); ++i) {
        // The list id and the \ls number are both i + 1, which is what listNumber handed to the
        // paragraphs; the override table below ties the two together.
        const QTextListFormat lf = lists_[i]->format();
        const QByteArray id = QByteArray::number(static_cast<qulonglong>(i + 1));
        t += "{\\list\\listtemplateid" + id + "\\listsimple{\\listlevel";
        if (IsBullet(lf.style())) {
            t += "\\levelnfc23\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext\\'01" + bulletMark(lf.style()) +
                 ";}{\\levelnumbers;}\\f" + QByteArray::number(fontIndex(bulletFont(lf.style())));
        } else {
            // Decimal is number format 0 and also serves any style not named in the switch.
            int nfc = 0;
            switch (lf.style()) {
            case QTextListFormat::ListUpperRoman: nfc = 1; break;
            case QTextListFormat::ListLowerRoman: nfc = 2; break;
            case QTextListFormat::ListUpperAlpha: nfc = 3; break;
            case QTextListFormat::ListLowerAlpha: nfc = 4; break;
            default: break;
            }
            // Qt's default suffix is "."; written so other readers show it too
            const QString prefix = lf.numberPrefix().left(30);
            const QString suffix = (lf.hasProperty(QTextFormat::ListNumberSuffix) ? lf.numberSuffix() : QStringLiteral(".")).left(30);
            auto hex = [](qsizetype n) { return "\\'" + QByteArray::number(static_cast<int>(n), 16).rightJustified(2, '0'); };
            // The level text starts with its length in characters, counting the number's
            // placeholder as one. With prefix "(" and suffix ")" that is 3, giving \'03(\'00).
            t += "\\levelnfc" + QByteArray::number(nfc) + "\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext" +
                 hex(prefix.size() + 1 + suffix.size());
            escape(prefix, t);
            t += "\\'00";
            escape(suffix, t);
            // Gives the position of the placeholder within the level text, counted from 1 after
            // the length byte: with the one-character prefix "(" it is 2, written \'02.
            t += ";}{\\levelnumbers" + hex(prefix.size() + 1) + ";}";
        }
        t += "\\fi-360\\li720}{\\listname ;}\\listid" + id + "}\n";
    }
    t += "}{\\*\\listoverridetable";
    for (size_t i = 0; i < lists_.size(); ++i) {
        const QByteArray id = QByteArray::number(static_cast<qulonglong>(i + 1));
        t += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + "}";
    }
    return t + "}\n";
}

// Compares by rgb(), which ignores alpha, so colours differing only in transparency share an
// entry. The first colour stored gets 1, because the colour table opens with an empty entry for
// number 0.
int Writer::colorIndex(const QColor& c)
{
    const QRgb rgb = c.rgb();
    for (size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i].rgb() == rgb) return static_cast<int>(i) + 1;
    colors_.push_back(c);
    return static_cast<int>(colors_.size());
}

void Writer::escape(const QString& text, QByteArray& to) const
{
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        // These three characters are RTF syntax; a bare brace in the text would open or close a
        // group and upset the rest of the file.
        if (c == u'\\' || c == u'{' || c == u'}') {
            to += '\\';
            to += static_cast<char>(c);
        } else if (c == u'\t') {
            // The space after a control word ends it and is swallowed by the reader; without it,
            // following letters or digits would be read as part of the word.
            to += "\\tab ";
        } else if (c == QChar::LineSeparator || c == u'\n' || c == QChar::ParagraphSeparator) {
            // Separators inside a text become line breaks, not \par, so the text stays within the
            // paragraph or header group being written.
            to += "\\line ";
        } else if (c == 0x00A0) {
            to += "\\~";
        } else if (c == 0x2011) {
            to += "\\_";
        } else if (c < 0x20) {
            // Other control characters are dropped; tab and newline were dealt with above.
            continue;
        } else if (c < 0x7F) {
            to += static_cast<char>(c);
        } else {
            const QByteArray ansi = ToAnsi(QString(qc));
            // A '?' here is taken as a failed conversion. A real question mark cannot reach this
            // point, since it is ASCII and was copied above.
            if (ansi.size() == 1 && ansi[0] != '?') {
                to += "\\'";
                to += QByteArray::number(static_cast<unsigned char>(ansi[0]), 16).rightJustified(2, '0');
            } else {
                to += "\\u";
                to += QByteArray::number(static_cast<int>(static_cast<int16_t>(c)));
                to += '?';
            }
        }
    }
}

// Builds the run's properties without a trailing space, so a caller that puts text straight after
// must add the delimiter itself. Numbering fonts and colours here is what fills the header tables.
QByteArray Writer::charProps(const QTextCharFormat& f)
{
    QByteArray p;
    QString family;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) family = families.first();
    p += "\\f" + QByteArray::number(fontIndex(family));
    // The size is 0 when the format sets none, and the default font reports -1 when it is sized in
    // pixels, hence two fallbacks ending at 12 points.
    double size = f.fontPointSize();
    if (size <= 0) size = doc_.defaultFont().pointSizeF();
    if (size <= 0) size = 12;
    // \fs counts half points, so 10.5 points become 21.
    p += "\\fs" + QByteArray::number(std::lround(size * 2));
    if (f.fontWeight() >= QFont::DemiBold) p += "\\b";
    if (f.fontItalic()) p += "\\i";
    switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline: break;
    case QTextCharFormat::DotLine: p += "\\uld"; break;
    case QTextCharFormat::DashUnderline: p += "\\uldash"; break;
    case QTextCharFormat::DashDotLine: p += "\\uldashd"; break;
    case QTextCharFormat::DashDotDotLine: p += "\\uldashdd"; break;
    case QTextCharFormat::WaveUnderline: p += "\\ulwave"; break;
    default: p += "\\ul"; break;
    }
    if (f.fontStrikeOut()) p += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) p += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) p += "\\sub";
    // Without an explicit brush no colour is written, which leaves the text in the reader's
    // automatic colour instead of pinning it to black.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        p += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        p += "\\highlight" + QByteArray::number(colorIndex(f.background().color()));
    return p;
}

// Writes only what differs from the state after \pard, which writeBlock emits just before. That is
// why left alignment and zero indents have no keyword here.
QByteArray Writer::paraProps(const QTextBlock& b)
{
    const QTextBlockFormat f = b.blockFormat();
    QByteArray p;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) p += "\\qc";
    else if (a & Qt::AlignJustify) p += "\\qj";
    else if (a & Qt::AlignRight) p += "\\qr";
    QTextList* list = b.textList();
    // Qt keeps indent as levels, on both the block and its list; they are added and scaled by the
    // document's indent width. Block level 0 in a list of level 1 with a width of 40 gives 40
    // units on top of the left margin.
    const double indentUnits = (f.indent() + (list ? list->format().indent() : 0)) * doc_.indentWidth();
    const int li = UnitsToTwips(f.leftMargin() + indentUnits);
    int fi = UnitsToTwips(f.textIndent());
    // In a list the first-line indent comes from the stored twips or a hanging 360, and the
    // block's own text indent is not used.
    if (list) fi = f.hasProperty(FirstIndentTwips) ? f.intProperty(FirstIndentTwips) : -360;
    if (fi) p += "\\fi" + QByteArray::number(fi);
    if (li) p += "\\li" + QByteArray::number(li);
    if (int ri = UnitsToTwips(f.rightMargin())) p += "\\ri" + QByteArray::number(ri);
    if (int sb = UnitsToTwips(f.topMargin())) p += "\\sb" + QByteArray::number(sb);
    if (int sa = UnitsToTwips(f.bottomMargin())) p += "\\sa" + QByteArray::number(sa);
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Proportional spacing counts in 240ths of a line, so a percentage is multiplied by 2.4:
        // 150 percent gives \sl360. Single spacing is the default and is left out.
        if (std::lround(f.lineHeight()) != 100)
            p += "\\sl" + QByteArray::number(std::lround(f.lineHeight() * 2.4)) + "\\slmult1";
        break;
    // The minus sign makes the height exact; the positive value used for the minimum height lets a
    // taller line grow.
    case QTextBlockFormat::FixedHeight: p += "\\sl-" + QByteArray::number(UnitsToTwips(f.lineHeight())) + "\\slmult0"; break;
    case QTextBlockFormat::MinimumHeight: p += "\\sl" + QByteArray::number(UnitsToTwips(f.lineHeight())) + "\\slmult0"; break;
    default: break;
    }
    if (f.boolProperty(KeepWithNext)) p += "\\keepn";
    if (f.nonBreakableLines()) p += "\\keep";
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) p += "\\pagebb";
    for (const QTextOption::Tab& t : f.tabPositions()) {
        // The kind keyword must come before its \tx, as it applies to the next tab stop. A left
        // tab needs none.
        if (t.type == QTextOption::RightTab) p += "\\tqr";
        else if (t.type == QTextOption::CenterTab) p += "\\tqc";
        else if (t.type == QTextOption::DelimiterTab) p += "\\tqdec";
        p += "\\tx" + QByteArray::number(UnitsToTwips(t.position));
    }
    if (list) {
        // the list's kind is in the list table; the shown marker is for readers without one
        QByteArray shown;
        const QTextListFormat lf = list->format();
        const QTextListFormat::Style st = lf.style();
        // The same three styles as in IsBullet, so the visible marker agrees with the kind of
        // level that listTable writes.
        if (st == QTextListFormat::ListDisc || st == QTextListFormat::ListCircle || st == QTextListFormat::ListSquare)
            shown = "\\f" + QByteArray::number(fontIndex(bulletFont(st))) + " " + bulletMark(st);
        else
            escape(list->itemText(b), shown);
        // Calling listNumber here registers the list; listTable later covers exactly the lists
        // that passed through this line.
        p += "\\ls" + QByteArray::number(listNumber(list)) + "\\ilvl0{\\listtext " + shown + "\\tab}";
    }
    return p;
}

// Writes one paragraph. cellEnd is for the last paragraph of a cell, where \cell takes the place
// of \par; ending with both would leave an extra empty paragraph in the cell.
void Writer::writeBlock(const QTextBlock& b, bool inTable, bool cellEnd)
{
    out_ += "\\pard\\plain";
    if (inTable) out_ += "\\intbl";
    out_ += paraProps(b);
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid()) continue;
        // The braces confine the run's formatting, and the closing space delimits the last keyword
        // from the text.
        out_ += "{\\plain" + charProps(frag.charFormat()) + " ";
        escape(frag.text(), out_);
        out_ += "}";
    }
    // Formats the paragraph mark itself. For an empty block this is the only place its font and
    // size are recorded, and so the height of the blank line.
    out_ += "\\plain" + charProps(b.charFormat());
    out_ += cellEnd ? "\\cell\n" : "\\par\n";
}

// Gathers the paragraphs of a cell in reading order, descending into nested frames and tables.
// They are collected before writing because the caller must know which one is last.
void Writer::collectBlocks(QTextFrame::iterator it, std::vector<QTextBlock>& blocks)
{
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* f = it.currentFrame()) {
            // a table inside a cell: its text goes on as paragraphs of the cell
            if (QTextTable* t = qobject_cast<QTextTable*>(f)) {
                for (int r = 0; r < t->rows(); ++r)
                    for (int c = 0; c < t->columns(); ++c) {
                        QTextTableCell cell = t->cellAt(r, c);
                        // cellAt returns the same merged cell for every position it covers;
                        // visiting it only at its top left corner keeps its text from being
                        // repeated.
                        if (cell.row() == r && cell.column() == c) collectBlocks(cell.begin(), blocks);
                    }
            } else {
                collectBlocks(f->begin(), blocks);
            }
        } else if (it.currentBlock().isValid()) {
            blocks.push_back(it.currentBlock());
        }
    }
}

// Writes one side of a cell's border. The argument which is 0 top, 1 left, 2 bottom, 3 right, the
// order of the three arrays below, and must agree with the keyword in side.
void Writer::borderProps(const char* side, const QTextTableCellFormat& cf, const QTextTableFormat& tf, int which)
{
    static const QTextFormat::Property widthProp[] = {QTextFormat::TableCellTopBorder, QTextFormat::TableCellLeftBorder,
                                                      QTextFormat::TableCellBottomBorder, QTextFormat::TableCellRightBorder};
    static const QTextFormat::Property styleProp[] = {
        QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellLeftBorderStyle,
        QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellRightBorderStyle};
    static const QTextFormat::Property brushProp[] = {
        QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellLeftBorderBrush,
        QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellRightBorderBrush};
    double width = 0;
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    QColor color(Qt::black);
    // A width set on the cell overrides the table's border even when it is 0, which is how a
    // single side can be turned off in a bordered table.
    if (cf.hasProperty(widthProp[which])) {
        width = cf.doubleProperty(widthProp[which]);
        style = cf.hasProperty(styleProp[which])
                    ? static_cast<QTextFrameFormat::BorderStyle>(cf.intProperty(styleProp[which]))
                    : tf.borderStyle();
        if (cf.hasProperty(brushProp[which])) color = cf.brushProperty(brushProp[which]).color();
    } else if (tf.border() > 0) {
        // a table drawn with one border all round
        width = tf.border();
        style = tf.borderStyle();
        color = tf.borderBrush().color();
    }
    // Leaves before the side keyword is written, so an undrawn side adds nothing to the row.
    if (width <= 0 || style == QTextFrameFormat::BorderStyle_None) return;
    out_ += side;
    switch (style) {
    case QTextFrameFormat::BorderStyle_Double: out_ += "\\brdrdb"; break;
    case QTextFrameFormat::BorderStyle_Dotted: out_ += "\\brdrdot"; break;
    case QTextFrameFormat::BorderStyle_Dashed: out_ += "\\brdrdash"; break;
    default: out_ += "\\brdrs"; break;
    }
    // The lower limit keeps a hairline that rounds to 0 twips visible; the upper one caps the pen
    // width at 255.
    out_ += "\\brdrw" + QByteArray::number(std::clamp(UnitsToTwips(width), 1, 255));
    out_ += "\\brdrcf" + QByteArray::number(colorIndex(color));
}

// Works out the column edges once, then writes each row as a definition, with one \cellx per cell,
// followed by the contents, with one \cell per cell. The two counts must match, so both loops skip
// the same positions.
void Writer::writeTable(QTextTable* table)
{
    const QTextTableFormat tf = table->format();
    const int cols = table->columns();
    // Page width between the margins in twips, held to at least 1440 (one inch) so that extreme
    // margins cannot give a zero or negative base for the widths.
    const int printable = std::max(1440, page_.paperWidth - page_.marginLeft - page_.marginRight);
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    std::vector<int> widths(static_cast<size_t>(cols), 0);
    int fixed = 0, variable = 0;
    for (int c = 0; c < cols; ++c) {
        // Columns beyond the constraint list get a default QTextLength, which is of variable type.
        const QTextLength l = c < constraints.size() ? constraints[c] : QTextLength();
        if (l.type() == QTextLength::FixedLength) widths[static_cast<size_t>(c)] = UnitsToTwips(l.rawValue());
        else if (l.type() == QTextLength::PercentageLength)
            widths[static_cast<size_t>(c)] = static_cast<int>(std::lround(printable * l.rawValue() / 100.0));
        else {
            ++variable;
            continue;
        }
        fixed += widths[static_cast<size_t>(c)];
    }
    if (variable > 0) {
        // Columns of variable width share what is left: 9360 printable less 3360 fixed, over two
        // columns, gives 3000 each. The floor of 360 applies even when the fixed columns use up
        // the page, so the table may then run wider than the margins.
        const int each = std::max(360, (printable - fixed) / variable);
        for (int c = 0; c < cols; ++c) {
            const QTextLength l = c < constraints.size() ? constraints[c] : QTextLength();
            if (l.type() == QTextLength::VariableLength) widths[static_cast<size_t>(c)] = each;
        }
    }
    const int left = tf.hasProperty(TableLeftTwips) ? tf.intProperty(TableLeftTwips) : UnitsToTwips(tf.leftMargin());
    std::vector<int> bounds(static_cast<size_t>(cols));
    int x = left;
    // RTF places cells by their right edge, not their width. From a left edge of 0, widths 3360,
    // 3000 and 3000 give 3360, 6360 and 9360.
    for (int c = 0; c < cols; ++c) bounds[static_cast<size_t>(c)] = x += widths[static_cast<size_t>(c)];

    for (int r = 0; r < table->rows(); ++r) {
        out_ += "\\trowd\\trgaph" + QByteArray::number(UnitsToTwips(tf.cellPadding()));
        if (left) out_ += "\\trleft" + QByteArray::number(left);
        const Qt::Alignment a = tf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter) out_ += "\\trqc";
        else if (a & Qt::AlignRight) out_ += "\\trqr";
        out_ += "\n";
        for (int c = 0; c < cols; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            // This position is covered by a cell spanning from the left, whose \cellx already
            // reaches past it.
            if (cell.column() != c) continue;
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            // A cell that began in an earlier row continues a vertical merge here; one that starts
            // here and spans rows opens the merge.
            if (cell.row() != r) out_ += "\\clvmrg";
            else if (cell.rowSpan() > 1) out_ += "\\clvmgf";
            const int va = cf.verticalAlignment();
            if (va == QTextCharFormat::AlignMiddle) out_ += "\\clvertalc";
            else if (va == QTextCharFormat::AlignBottom) out_ += "\\clvertalb";
            borderProps("\\clbrdrt", cf, tf, 0);
            borderProps("\\clbrdrl", cf, tf, 1);
            borderProps("\\clbrdrb", cf, tf, 2);
            borderProps("\\clbrdrr", cf, tf, 3);
            if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                out_ += "\\clcbpat" + QByteArray::number(colorIndex(cf.background().color()));
            // The right edge is that of the last column spanned: a cell at column 0 spanning two
            // uses bounds[1].
            const int last = std::min(cols, c + cell.columnSpan()) - 1;
            out_ += "\\cellx" + QByteArray::number(bounds[static_cast<size_t>(last)]) + "\n";
        }
        for (int c = 0; c < cols; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            if (cell.column() != c) continue;
            if (cell.row() != r) {
                // The continued part of a vertical merge still needs its own empty cell; the text
                // was written in the row where the cell starts.
                out_ += "\\pard\\plain\\intbl\\cell\n";
                continue;
            }
            std::vector<QTextBlock> blocks;
            collectBlocks(cell.begin(), blocks);
            if (blocks.empty()) {
                out_ += "\\pard\\plain\\intbl\\cell\n";
                continue;
            }
            for (size_t i = 0; i < blocks.size(); ++i) writeBlock(blocks[i], true, i + 1 == blocks.size());
        }
        out_ += "\\row\n";
    }
}

// Walks a frame in document order. Plain child frames are flattened: their contents are written in
// place and the frame's own format is not carried over.
void Writer::writeFrame(QTextFrame* frame)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (QTextTable* t = qobject_cast<QTextTable*>(child)) writeTable(t);
            else writeFrame(child);
        } else if (it.currentBlock().isValid()) {
            writeBlock(it.currentBlock(), false, false);
        }
    }
}

QByteArray Writer::run()
{
    // Must come before the body, so that the default font takes number 0, the one \deff0 refers
    // to.
    fontIndex(doc_.defaultFont().family());  // \deff0
    writeFrame(doc_.rootFrame());
    const QByteArray lists = listTable();  // may name the bullets' fonts
    QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\deflang1033\n{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
        head += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" +
                (fonts_[i] == u"Symbol" ? QByteArray("2") : QByteArray("0")) + " ";
        escape(fonts_[i], head);
        head += ";}";
    }
    // The lone semicolon is the empty entry for colour 0, which makes the numbers from colorIndex
    // start at 1.
    head += "}\n{\\colortbl;";
    for (const QColor& c : colors_)
        head += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                QByteArray::number(c.blue()) + ";";
    head += "}\n" + lists;
    head += "\\paperw" + QByteArray::number(page_.paperWidth) + "\\paperh" + QByteArray::number(page_.paperHeight) +
            "\\margl" + QByteArray::number(page_.marginLeft) + "\\margr" + QByteArray::number(page_.marginRight) +
            "\\margt" + QByteArray::number(page_.marginTop) + "\\margb" + QByteArray::number(page_.marginBottom);
    if (page_.landscape) head += "\\landscape";
    head += "\n";
    // The page's header and footer lines the editor keeps with the document.
    for (const bool header : {true, false}) {
        const QString text = doc_.property(header ? "yavHeaderText" : "yavFooterText").toString();
        if (text.isEmpty()) continue;
        // 1 is right and 2 is centred; any other value, including the 0 of an absent property, is
        // left.
        const int align = doc_.property(header ? "yavHeaderAlignment" : "yavFooterAlignment").toInt();
        head += header ? "{\\header\\pard\\plain" : "{\\footer\\pard\\plain";
        head += align == 1 ? "\\qr " : align == 2 ? "\\qc " : "\\ql ";
        escape(text, head);
        head += "\\par}\n";
    }
    // The last brace closes the group opened by {\rtf1 at the start of head.
    return head + out_ + "}\n";
}

}  // namespace

QByteArray WriteRtf(const QTextDocument& doc) { return Writer(doc).run(); }

}  // namespace platform::richtext
