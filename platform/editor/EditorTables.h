#pragma once
#include <QString>
#include <QTextCharFormat>

class QTextDocument;
class QTextTable;

namespace platform {

class DocumentEditor;

// The page, table, header and footer members of the editor's text object,
// as the grid printout uses them, working on the editor's current document
// and caret. Positions: SelStart counts from 0, TableCellStart from 1.
// Alignment: 0 left, 1 right, 2 centre. Tables carry an id of the caller's
// choice; rows and columns of a table count from 1.
class EditorTables {
public:
    explicit EditorTables(DocumentEditor& editor);

    // Page, in twips.
    int PageWidth() const;
    void SetPageWidth(int twips);
    int PageHeight() const;
    void SetPageHeight(int twips);
    int PageMarginL() const;
    void SetPageMarginL(int twips);
    int PageMarginR() const;
    void SetPageMarginR(int twips);
    // Dotted lines on screen for tables without borders; printing never shows them.
    bool TableGridLines() const { return gridLines_; }
    void SetTableGridLines(bool on) { gridLines_ = on; }

    // Headers and footers: HeaderFooter holds which exist (1 header, 4 footer);
    // HeaderFooterActivate(1) or (4) sends the following text there, (16)
    // back to the main text. Kept with the document (HeaderText, FooterText).
    int HeaderFooter() const;
    void SetHeaderFooter(int flags);
    void HeaderFooterActivate(int part);
    void HeaderFooterSelect(int part) { selected_ = part; }
    static QString HeaderText(const QTextDocument& doc);
    static QString FooterText(const QTextDocument& doc);
    static int HeaderAlignment(const QTextDocument& doc);
    static int FooterAlignment(const QTextDocument& doc);

    // The caret and typing: the font settings apply to the text typed or set
    // from now on, the alignment to the paragraph at the caret.
    long SelStart() const;
    void SetSelStart(long start);
    void SetSelText(const QString& text);
    int Alignment() const;
    void SetAlignment(int alignment);
    void SetFontBold(int on);
    void SetFontItalic(int on);
    void SetFontUnderline(bool on);
    void SetFontName(const QString& name);
    void SetFontSize(double points);

    // Inserts a table at the caret (position -1) or at a position; the caret
    // then stands after it. False when there is no row or no column.
    bool TableInsert(int rows, int cols, long position, int id);
    // Inserts rows below (where 2) or above (else) the caret's row of its table.
    void TableInsertLines(int where, int count);
    // Attribute 1: a cell's width in twips, that of the columns it spans
    // (row 1 sets the column's width; width 0 joins a cell to its right
    // neighbour). Row 0, column 0 stands
    // for the whole table: attributes 5, 6, 7, 8 are its left, right, top and
    // bottom border widths.
    int TableCellAttribute(int id, int row, int col, int attribute) const;
    void SetTableCellAttribute(int id, int row, int col, int attribute, int value);
    long TableCellStart(int id, int row, int col) const;
    QString TableCellText(int id, int row, int col) const;
    void SetTableCellText(int id, int row, int col, const QString& text);
    // The table of that id in the document, nullptr when none.
    static QTextTable* FindTable(const QTextDocument& doc, int id);

private:
    QTextDocument& doc() const;

    DocumentEditor& editor_;
    QTextCharFormat typing_;
    bool gridLines_ = true;
    int active_ = 16;  // 1 header, 4 footer, 16 the main text
    int selected_ = 0;
    int partAlignment_ = 0;
};

}  // namespace platform
