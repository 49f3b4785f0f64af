/*
 * Carries out the page set-up, caret typing and table calls of the printout on the editor's
 * current document, and keeps most results in that document. Header and footer text become dynamic
 * properties of the document, while table ids and border widths become user properties of the
 * table's format. Text goes where active_ points: to the header, to the footer, or to the caret
 * that the editor's text object holds. The font setters only collect in typing_, which later
 * insertions merge over the format found in place, so they must come before the text they are
 * meant for. Tables are looked up by id on each call.
 */
#include "platform/editor/EditorTables.h"

#include "platform/editor/DocumentEditor.h"
#include "platform/richtext/Rtf.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <cmath>

namespace platform {

namespace {

// Where the printout's pieces live in the document and its formats.
const char* const kHeader = "yavHeaderText";
const char* const kFooter = "yavFooterText";
const char* const kHeaderAlign = "yavHeaderAlignment";
const char* const kFooterAlign = "yavFooterAlignment";
const char* const kHeaderFooter = "yavHeaderFooter";
constexpr int kTableId = QTextFormat::UserProperty + 0x5301;    // table: the caller's id
// A list of four numbers at index attribute - 5 (left, right, top, bottom), absent until a border
// is first set.
constexpr int kBorders = QTextFormat::UserProperty + 0x5303;    // table: attribute 5 to 8 values

// Numbers other than 1 and 2 fall back to left.
Qt::Alignment qtAlignment(int a) { return a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft; }

// One field of the document's page set-up changed; a changed size also sets the orientation.
void setPageField(QTextDocument& doc, int richtext::PageSetup::*field, int twips)
{
    // The set-up is read whole and written back whole, so the other fields keep their values.
    auto p = richtext::GetPageSetup(doc);
    p.*field = twips;
    // Equal sides count as portrait: 12000 by 12000 leaves landscape false.
    if (field == &richtext::PageSetup::paperWidth || field == &richtext::PageSetup::paperHeight)
        p.landscape = p.paperWidth > p.paperHeight;
    richtext::SetPageSetup(doc, p);
}

}  // namespace

EditorTables::EditorTables(DocumentEditor& editor) : editor_(editor) {}

// Asked of the editor each time, not kept, so calls work on the document it holds at that moment.
QTextDocument& EditorTables::doc() const { return editor_.Document(); }

int EditorTables::PageWidth() const { return richtext::GetPageSetup(doc()).paperWidth; }
void EditorTables::SetPageWidth(int twips) { setPageField(doc(), &richtext::PageSetup::paperWidth, twips); }
int EditorTables::PageHeight() const { return richtext::GetPageSetup(doc()).paperHeight; }
void EditorTables::SetPageHeight(int twips) { setPageField(doc(), &richtext::PageSetup::paperHeight, twips); }
int EditorTables::PageMarginL() const { return richtext::GetPageSetup(doc()).marginLeft; }
void EditorTables::SetPageMarginL(int twips) { setPageField(doc(), &richtext::PageSetup::marginLeft, twips); }
int EditorTables::PageMarginR() const { return richtext::GetPageSetup(doc()).marginRight; }
void EditorTables::SetPageMarginR(int twips) { setPageField(doc(), &richtext::PageSetup::marginRight, twips); }

// A document without the property reads as 0: neither header nor footer.
int EditorTables::HeaderFooter() const { return doc().property(kHeaderFooter).toInt(); }
// Other bits are dropped: 7 is stored as 5.
void EditorTables::SetHeaderFooter(int flags) { doc().setProperty(kHeaderFooter, flags & (1 | 4)); }
void EditorTables::HeaderFooterActivate(int part)
{
    // Numbers other than 1 and 4 lead back to the main text. Activating a part also marks it as
    // existing and keeps the other one: flags 1 with part 4 become 5.
    active_ = part == 1 || part == 4 ? part : 16;
    if (active_ != 16) SetHeaderFooter(HeaderFooter() | active_);
}

QString EditorTables::HeaderText(const QTextDocument& d) { return d.property(kHeader).toString(); }
QString EditorTables::FooterText(const QTextDocument& d) { return d.property(kFooter).toString(); }
int EditorTables::HeaderAlignment(const QTextDocument& d) { return d.property(kHeaderAlign).toInt(); }
int EditorTables::FooterAlignment(const QTextDocument& d) { return d.property(kFooterAlign).toInt(); }

long EditorTables::SelStart() const { return editor_.EditorText().SelStart(); }
void EditorTables::SetSelStart(long start) { editor_.EditorText().SetSelStart(start); }

void EditorTables::SetSelText(const QString& text)
{
    // Header and footer text is appended as plain text; the caret and typing_ play no part in it.
    if (active_ != 16) {
        const char* key = active_ == 1 ? kHeader : kFooter;
        doc().setProperty(key, doc().property(key).toString() + text);
        return;
    }
    QTextCursor c(&doc());
    // characterCount includes the final paragraph mark, so the last valid caret position is one
    // less. An empty document counts 1 and gives position 0.
    c.setPosition(int(std::clamp<long>(SelStart(), 0, doc().characterCount() - 1)));
    QTextCharFormat fmt = c.charFormat();
    // Only properties set through the font setters override; the rest follow the text at the
    // caret.
    fmt.merge(typing_);
    // The pair "\r\n" comes first in the pattern, or a Windows line break would split twice and
    // leave an empty paragraph.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each part after the first opens a paragraph even when it is empty: "a\n\nb" gives three
        // paragraphs, the middle one blank.
        if (i > 0) c.insertBlock();
        if (!parts[i].isEmpty()) c.insertText(parts[i], fmt);
    }
    // The caret moves behind the insertion, so the next call continues the text there.
    SetSelStart(c.position());
}

int EditorTables::Alignment() const
{
    if (active_ != 16) return partAlignment_;
    QTextCursor c(&doc());
    c.setPosition(int(std::clamp<long>(SelStart(), 0, doc().characterCount() - 1)));
    const Qt::Alignment a = c.blockFormat().alignment();
    // Tested bit by bit because the value may also carry vertical flags. Justified text reads as
    // 0.
    return a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0;
}

void EditorTables::SetAlignment(int alignment)
{
    if (active_ != 16) {
        partAlignment_ = alignment;
        doc().setProperty(active_ == 1 ? kHeaderAlign : kFooterAlign, alignment);
        return;
    }
    QTextCursor c(&doc());
    c.setPosition(int(std::clamp<long>(SelStart(), 0, doc().characterCount() - 1)));
    // setBlockFormat replaces the whole format, so it starts from the present one to keep margins
    // and spacing.
    QTextBlockFormat b = c.blockFormat();
    b.setAlignment(qtAlignment(alignment));
    c.setBlockFormat(b);
}

// Off sets the normal weight explicitly, so it also overrides bold text found at the caret.
void EditorTables::SetFontBold(int on) { typing_.setFontWeight(on ? QFont::Bold : QFont::Normal); }
void EditorTables::SetFontItalic(int on) { typing_.setFontItalic(on != 0); }
void EditorTables::SetFontUnderline(bool on) { typing_.setFontUnderline(on); }
void EditorTables::SetFontName(const QString& name) { typing_.setFontFamilies({name}); }
void EditorTables::SetFontSize(double points)
{
    // Zero or a negative size leaves the earlier setting as it is.
    if (points > 0) typing_.setFontPointSize(points);
}

// Searches level by level, so with duplicate ids an outer table is found before a nested one.
QTextTable* EditorTables::FindTable(const QTextDocument& d, int id)
{
    // Tables are frames of the root frame, or inside a table's cells.
    QList<QTextFrame*> frames{d.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* f = frames.takeFirst();
        // A missing property also reads as 0, so hasProperty keeps a table without an id from
        // answering to id 0.
        if (auto* t = qobject_cast<QTextTable*>(f); t && t->format().property(kTableId).toInt() == id &&
                                                     t->format().hasProperty(kTableId))
            return t;
        frames << f->childFrames();
    }
    return nullptr;
}

bool EditorTables::TableInsert(int rows, int cols, long position, int id)
{
    if (rows < 1 || cols < 1) return false;
    QTextCursor c(&doc());
    const long at = position < 0 ? SelStart() : position;
    c.setPosition(int(std::clamp<long>(at, 0, doc().characterCount() - 1)));
    QTextTableFormat f;
    f.setProperty(kTableId, id);
    f.setCellPadding(2);
    f.setCellSpacing(0);
    f.setBorder(0);
    f.setBorderCollapse(true);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setWidth(QTextLength(QTextLength::VariableLength, 0));
    QTextTable* t = c.insertTable(rows, cols, f);
    // lastPosition is still inside the table; one further is the paragraph behind it, where
    // following text belongs.
    SetSelStart(t->lastPosition() + 1);
    return true;
}

void EditorTables::TableInsertLines(int where, int count)
{
    if (count <= 0) return;
    QTextCursor c(&doc());
    c.setPosition(int(std::clamp<long>(SelStart(), 0, doc().characterCount() - 1)));
    // Null when the caret is outside a table; with nested tables it is the innermost one.
    QTextTable* t = c.currentTable();
    if (!t) return;
    const QTextTableCell cell = t->cellAt(c);
    // insertRows puts the new rows before the given index: from row index 2, where 2 inserts at 3
    // and other values insert at 2.
    t->insertRows(where == 2 ? cell.row() + 1 : cell.row(), count);
}

int EditorTables::TableCellAttribute(int id, int row, int col, int attribute) const
{
    QTextTable* t = FindTable(doc(), id);
    if (!t) return 0;
    if (row == 0 && col == 0) {
        const QList<QVariant> b = t->format().property(kBorders).toList();
        return attribute >= 5 && attribute <= 8 && b.size() == 4 ? b[attribute - 5].toInt() : 0;
    }
    if (attribute != 1 || row < 1 || col < 1 || row > t->rows() || col > t->columns()) return 0;
    // A cell is as wide as the columns it spans.
    const QTextTableCell cell = t->cellAt(row - 1, col - 1);
    const auto widths = t->format().columnWidthConstraints();
    int sum = 0;
    // Columns without a stored width add nothing. A cell over two columns of 1000 and 500 twips
    // gives 1500.
    for (int c = cell.column(); c < cell.column() + cell.columnSpan(); ++c)
        if (c < widths.size()) sum += richtext::UnitsToTwips(widths[c].rawValue());
    return sum;
}

void EditorTables::SetTableCellAttribute(int id, int row, int col, int attribute, int value)
{
    QTextTable* t = FindTable(doc(), id);
    if (!t) return;
    if (row == 0 && col == 0) {
        if (attribute < 5 || attribute > 8) return;
        // A copy: the table changes only when setFormat takes it back.
        QTextTableFormat f = t->format();
        QList<QVariant> b = f.property(kBorders).toList();
        while (b.size() < 4) b << 0;
        b[attribute - 5] = value;
        f.setProperty(kBorders, b);
        // Qt draws one border width for the whole table: the widest side's.
        int widest = 0;
        for (const QVariant& v : b) widest = std::max(widest, v.toInt());
        f.setBorder(widest);
        t->setFormat(f);
        return;
    }
    if (attribute != 1 || row < 1 || col < 1 || row > t->rows() || col > t->columns()) return;
    QTextTableCell cell = t->cellAt(row - 1, col - 1);
    // The last column has no right neighbour, so it is kept out of the merge.
    if (value == 0 && col < t->columns()) {
        // Width 0: the cell and its right neighbour become one.
        const int first = cell.column();
        const QTextTableCell right = t->cellAt(row - 1, col);
        // Counted from the left cell's first column, so earlier joins are included: with columns 1
        // and 2 joined, col 2 gives first 0 and right column 2, hence 2 + 1 - 0 = 3 columns.
        t->mergeCells(row - 1, first, 1, right.column() + right.columnSpan() - first);
        return;
    }
    // Other rows follow the columns that row 1 sets.
    if (row == 1) {
        QTextTableFormat f = t->format();
        QList<QTextLength> widths = f.columnWidthConstraints();
        while (widths.size() < t->columns()) widths << QTextLength(QTextLength::VariableLength, 0);
        // The padding above guarantees an entry at col - 1. Widths are stored in document units
        // and turned back into twips on reading.
        widths[col - 1] = QTextLength(QTextLength::FixedLength, richtext::TwipsToUnits(value));
        f.setColumnWidthConstraints(widths);
        t->setFormat(f);
    }
}

long EditorTables::TableCellStart(int id, int row, int col) const
{
    QTextTable* t = FindTable(doc(), id);
    if (!t || row < 1 || col < 1 || row > t->rows() || col > t->columns()) return 0;
    // Qt counts from 0, so a cell beginning at 7 gives 8, and 0 is left to mean that there is no
    // such cell.
    return t->cellAt(row - 1, col - 1).firstPosition() + 1;
}

QString EditorTables::TableCellText(int id, int row, int col) const
{
    QTextTable* t = FindTable(doc(), id);
    if (!t || row < 1 || col < 1 || row > t->rows() || col > t->columns()) return {};
    const QTextTableCell cell = t->cellAt(row - 1, col - 1);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    // Qt marks paragraph ends in selected text with its own separator character; callers get
    // Windows line breaks instead.
    return c.selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

void EditorTables::SetTableCellText(int id, int row, int col, const QString& text)
{
    QTextTable* t = FindTable(doc(), id);
    if (!t || row < 1 || col < 1 || row > t->rows() || col > t->columns()) return;
    const QTextTableCell cell = t->cellAt(row - 1, col - 1);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    // Read before the old text is removed, so the new text can take over its look, with typing_ on
    // top.
    QTextCharFormat fmt = cell.firstCursorPosition().charFormat();
    fmt.merge(typing_);
    c.removeSelectedText();
    c.setCharFormat(fmt);
    // Empty text just clears the cell.
    if (!text.isEmpty()) c.insertText(text, fmt);
}

}  // namespace platform
