#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class QLineEdit;

namespace platform::db {
class Recordset;
}

namespace platform::grid {

// Column alignments (ColAlignment): horizontal part left, centre, right; vertical top, centre, bottom.
enum AlignmentSetting : int { flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
                              flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
                              flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
                              flexAlignGeneral = 9 };

// Cell settings that Cell() and SetCell() take (the grid's cell property numbers).
enum CellSetting : int { flexcpText = 0, flexcpAlignment = 2, flexcpPicture = 3, flexcpPictureAlignment = 4,
                         flexcpBackColor = 6, flexcpForeColor = 7, flexcpFontName = 11, flexcpFontSize = 12,
                         flexcpFontBold = 13, flexcpFontItalic = 14, flexcpFontUnderline = 15,
                         flexcpTextDisplay = 19, flexcpData = 20 };
// Picture alignments (flexcpPictureAlignment).
enum PictureAlignmentSetting : int { flexPicAlignLeftTop = 0, flexPicAlignLeftCenter = 1, flexPicAlignLeftBottom = 2,
                                     flexPicAlignCenterTop = 3, flexPicAlignCenterCenter = 4,
                                     flexPicAlignCenterBottom = 5, flexPicAlignRightTop = 6,
                                     flexPicAlignRightCenter = 7, flexPicAlignRightBottom = 8 };
enum SelectionModeSetting : int { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };
enum ExplorerBarSetting : int { flexExNone = 0, flexExSort = 1, flexExMove = 2, flexExSortAndMove = 3,
                                flexExSortShow = 5, flexExSortShowAndMove = 7 };
enum AllowUserResizingSetting : int { flexResizeNone = 0, flexResizeColumns = 1, flexResizeRows = 2,
                                      flexResizeBoth = 3 };
// Aggregate functions.
enum AggregateSetting : int { flexSTSum = 2, flexSTCount = 4, flexSTAverage = 5, flexSTMax = 6, flexSTMin = 7 };
// Column data types that the exports look at.
enum DataTypeSetting : int { flexDTString = 8, flexDTDate = 7, flexDTBoolean = 11 };
// MergeCells: 0 never; otherwise equal neighbours merge in rows with MergeRow and
// columns with MergeCol; flexMergeFixedOnly limits that to the fixed cells.
enum MergeSetting : int { flexMergeNever = 0, flexMergeFree = 1, flexMergeFixedOnly = 5 };
// Editable: 0 no editing; 1 typing starts the cell editor; 2 typing or a double click.
enum EditableSetting : int { flexEDNone = 0, flexEDKbd = 1, flexEDKbdMouse = 2 };

// A block of merged cells, or a single cell.
struct CellRange {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool operator==(const CellRange&) const = default;
};

// The number a cell's text reads as: blanks and thousands separators
// ignored; false when it is not a number.
bool CellNumber(const QString& text, double* value);

// The grid's cells: text and optional settings per cell, row flags that move
// with the rows when they are sorted, and the fixed-row and fixed-column
// counts that decide which cells take the fixed colours.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Settings a cell may have besides its text; most cells have none.
    struct Style {
        bool bold = false, italic = false, underline = false;
        QString fontName;
        double fontSize = 0;
        uint32_t back = 0, fore = 0;
        bool hasBack = false, hasFore = false;
        int alignment = -1;  // -1: none of its own
        QPixmap picture;
        int pictureAlignment = flexPicAlignLeftCenter;
        QVariant data;
    };

    void SetSize(int rows, int cols);
    QString Text(int row, int col) const { const Cell* c = at(row, col); return c ? c->text : QString(); }
    void SetText(int row, int col, const QString& text);
    // The cell's settings, or nullptr when it has none.
    const Style* StyleOf(int row, int col) const;
    // The cell's settings, made when missing; call Changed() after writing them.
    Style* EditStyle(int row, int col);
    void Changed(int row1, int col1, int row2, int col2);

    bool Bold(int row, int col) const { const Style* s = StyleOf(row, col); return s && s->bold; }
    void SetBold(int row, int col, bool bold);
    // 0 when the cell has no colour of its own.
    uint32_t CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, uint32_t ole);
    uint32_t CellForeColor(int row, int col) const;
    void SetCellForeColor(int row, int col, uint32_t ole);

    // Row flags.
    bool MergeRow(int row) const { return validRow(row) && rows_[row].mergeRow; }
    void SetMergeRow(int row, bool on);
    bool IsSubtotal(int row) const { return validRow(row) && rows_[row].subtotal; }
    void SetIsSubtotal(int row, bool on);
    int RowOutlineLevel(int row) const { return validRow(row) ? rows_[row].level : 0; }
    void SetRowOutlineLevel(int row, int level);
    bool AnyMergeRow() const { return mergeRows_ > 0; }

    int fixedRows = 1;
    int fixedCols = 1;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // While false, cell changes send no signals (filling a large grid); Refresh() afterwards.
    bool redraw = true;
    // Sorts the rows below the fixed rows by one column; numbers compare as numbers.
    void SortRows(int col, Qt::SortOrder order);
    void Refresh();

signals:
    // A cell's text was changed through the cell editor.
    void CellEdited(int row, int col);

private:
    struct Cell {
        QString text;
        std::unique_ptr<Style> style;
    };
    struct RowData {
        std::vector<Cell> cells;
        bool mergeRow = false, subtotal = false;
        int level = 0;
    };
    std::vector<RowData> rows_;
    int cols_ = 0;
    int mergeRows_ = 0;
    bool validRow(int row) const { return row >= 0 && row < int(rows_.size()); }
    const Cell* at(int row, int col) const
    {
        return validRow(row) && col >= 0 && col < cols_ ? &rows_[row].cells[col] : nullptr;
    }
    Cell* at(int row, int col) { return validRow(row) && col >= 0 && col < cols_ ? &rows_[row].cells[col] : nullptr; }
};

// The flexible grid: a table whose first rows and columns are fixed (header)
// cells, with the members the windows use. Sizes of columns and rows are in
// twips; colours are Windows colour values (&H00BBGGRR or system indexes).
//
// Selection: Row and Col are the current cell, where a selection starts;
// RowSel and ColSel its other end, which the mouse (dragging or with Shift)
// and Shift with the arrow keys move. By rows, the selection covers whole
// rows and ColSel is the last column.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // The type name the windows test for.
    static QString TypeName() { return QStringLiteral("VSFlexGrid"); }

    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const;
    void SetFixedRows(int n);
    int FixedCols() const;
    void SetFixedCols(int n);
    // Columns and rows that stay in view while the others scroll (counted from
    // the first scrolling one).
    int FrozenCols() const { return frozenCols_; }
    void SetFrozenCols(int n);
    int FrozenRows() const { return frozenRows_; }
    void SetFrozenRows(int n);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    int ColWidth(int col) const;             // twips
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;            // twips
    void SetRowHeight(int row, int twips);
    int RowHeightMin() const { return rowHeightMin_; }
    void SetRowHeightMin(int twips);
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);
    // Shows or hides many rows at once (the filters); far faster than one by one.
    void SetRowsHidden(const std::vector<int>& rows, bool hidden);
    int ColDataType(int col) const { return colDataType_.value(col, flexDTString); }
    void SetColDataType(int col, int type) { if (col >= 0) colDataType_.insert(col, type); }
    // The grid's width in twips.
    int Width() const;

    // Current cell.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    int RowSel() const { return rowSel_; }
    void SetRowSel(int row);
    int ColSel() const { return colSel_; }
    void SetColSel(int col);
    // Current cell (row, col) and selection end (rowSel, colSel) in one step.
    void Select(int row, int col, int rowSel = -1, int colSel = -1);
    int TopRow() const;
    void SetTopRow(int row);
    // The row and column under the mouse, -1 when none.
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }
    // The current cell's place and size in twips, from the grid's top left corner.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // Applies one setting to the cells from (row1, col1) to (row2, col2).
    void SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value);
    QVariant Cell(int setting, int row, int col) const;
    bool CellFontBold(int row, int col) const;
    QString TextDisplay(int row, int col) const { return TextMatrix(row, col); }

    // Redraw off: changes are not drawn (nor signalled) until it is on again.
    bool Redraw() const { return model_->redraw; }
    void SetRedraw(bool on);

    // The selection's cells: columns separated by tabs, rows by carriage
    // returns. Writing fills the selection from its top left cell (rows
    // ending at CR LF, LF or CR alike); text beyond the selection or the grid
    // is left out.
    QString Clip() const;
    void SetClip(const QString& text);

    // Sum, count (cells not empty), average, maximum or minimum of the numbers
    // in a block, hidden rows included; 0 when it holds none.
    double Aggregate(int function, int row1, int col1, int row2, int col2) const;

    // Merging of equal neighbouring cells.
    int MergeCells() const { return mergeCells_; }
    void SetMergeCells(int setting);
    bool MergeRow(int row) const { return model_->MergeRow(row); }
    void SetMergeRow(int row, bool on);
    bool MergeCol(int col) const { return mergeCols_.contains(col); }
    void SetMergeCol(int col, bool on);
    CellRange GetMergedRange(int row, int col) const;

    // Outline: the tree column and the node rows with their levels.
    int OutlineBar() const { return outlineBar_; }
    void SetOutlineBar(int v) { outlineBar_ = v; }
    int OutlineCol() const { return outlineCol_; }
    void SetOutlineCol(int col) { outlineCol_ = col; }
    bool IsSubtotal(int row) const { return model_->IsSubtotal(row); }
    void SetIsSubtotal(int row, bool on) { model_->SetIsSubtotal(row, on); }
    int RowOutlineLevel(int row) const { return model_->RowOutlineLevel(row); }
    void SetRowOutlineLevel(int row, int level) { model_->SetRowOutlineLevel(row, level); }

    // Editing.
    int Editable() const { return editable_; }
    void SetEditable(int setting);
    // Opens the cell editor on the current cell, whatever Editable says.
    void EditCell();
    bool IsEditing() const;
    int EditSelStart() const;
    void SetEditSelStart(int start);
    int EditSelLength() const;
    void SetEditSelLength(int length);
    QString EditText() const;

    uint32_t BackColor() const { return backColor_; }
    void SetBackColor(uint32_t ole);
    uint32_t ForeColor() const { return foreColor_; }
    void SetForeColor(uint32_t ole);
    uint32_t BackColorFixed() const { return backColorFixed_; }
    void SetBackColorFixed(uint32_t ole);
    uint32_t ForeColorFixed() const { return foreColorFixed_; }
    void SetForeColorFixed(uint32_t ole);
    uint32_t BackColorSel() const { return backColorSel_; }
    void SetBackColorSel(uint32_t ole);
    uint32_t ForeColorSel() const { return foreColorSel_; }
    void SetForeColorSel(uint32_t ole);
    uint32_t BackColorBkg() const { return backColorBkg_; }
    void SetBackColorBkg(uint32_t ole);
    uint32_t GridColor() const { return gridColor_; }
    void SetGridColor(uint32_t ole);
    uint32_t GridColorFixed() const { return gridColorFixed_; }
    void SetGridColorFixed(uint32_t ole);
    // How the fixed cells' lines are drawn; every value draws flat lines.
    int GridLinesFixed() const { return gridLinesFixed_; }
    void SetGridLinesFixed(int v) { gridLinesFixed_ = v; }

    QString FontName() const { return font().family(); }
    void SetFontName(const QString& name);
    double FontSize() const { return font().pointSizeF(); }
    void SetFontSize(double points);
    // Sizes the columns col1 to col2 to their widest text.
    void AutoSize(int col1, int col2);
    // The pixels of a cell's width in `row` that its text does not get: the
    // padding at both ends and, in a fixed row when the sort mark shows, the mark.
    int TextMargin(int row) const;

    int ExplorerBar() const { return explorerBar_; }
    void SetExplorerBar(int v) { explorerBar_ = v; }
    // 0 never, 1 always, 2 while the grid has the focus.
    int HighLight() const { return highLight_; }
    void SetHighLight(int v);
    int FocusRect() const { return focusRect_; }
    void SetFocusRect(int v);
    int AutoSearch() const { return autoSearch_; }
    void SetAutoSearch(int v) { autoSearch_ = v; }
    int AllowUserResizing() const { return allowUserResizing_; }
    void SetAllowUserResizing(int v) { allowUserResizing_ = v; }
    int SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(int v);
    bool AllowBigSelection() const { return allowBigSelection_; }
    void SetAllowBigSelection(bool v) { allowBigSelection_ = v; }
    bool AllowSelection() const { return allowSelection_; }
    void SetAllowSelection(bool v);

    // Sorts the rows below the fixed rows; the column's fixed cell shows the mark.
    void Sort(int col, Qt::SortOrder order);
    int SortColumn() const { return model_->sortColumn; }
    Qt::SortOrder SortOrder() const { return model_->sortOrder; }

    FlexGridModel* Model() const { return model_; }
    // From a MouseDown handler: the press moves no current cell and selects nothing.
    void SkipPress() { pressSkipped_ = true; }
    // With AllowSelection the selection grows to every scrolling cell; without, nothing.
    void selectAll() override;
    // Type-ahead by AutoSearch: 0 none, 1 from the top, 2 from the current row.
    void keyboardSearch(const QString& search) override;

    // How a column's cells are drawn (flexAlign...); flexAlignGeneral, the
    // default, draws text left (numbers right) and centred vertically.
    int ColAlignment(int col) const { return colAlignment_.value(col, flexAlignGeneral); }
    void SetColAlignment(int col, int alignment);
    Qt::Alignment ColAlignmentFlags(int col) const;
    // How a column's fixed-row cells are drawn; without a setting of their
    // own they follow ColAlignment.
    int FixedAlignment(int col) const { return fixedAlignment_.value(col, ColAlignment(col)); }
    void SetFixedAlignment(int col, int alignment);

    // Binds the grid to a result: one row per record from the first row below
    // the fixed rows, the fields from the first column after the fixed ones;
    // the field names go into the last fixed row when there is one. The
    // grid keeps no link to the result.
    void SetDataSource(const platform::db::Recordset& rs);

    // Writes the grid to a file. Kind 6 is an Excel workbook (.xlsx content,
    // whatever the name says); withFixed 1 includes the fixed cells. Throws
    // platform::Error; an earlier file of that name stays when writing fails.
    void SaveGrid(const QString& fileName, int kind, int withFixed);

signals:
    void Click();
    void DblClick();
    // The current cell moved to another row or column.
    void RowColChange();
    // The selection's end moved (or the current cell, which starts a new selection).
    void AfterSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel);
    // Before the cell editor opens; cancel keeps it closed.
    void BeforeEdit(int row, int col, bool& cancel);
    // After an edited text went into the cell.
    void AfterEdit(int row, int col);
    // A mouse button went down, before the grid moves its current cell; a
    // handler that calls SkipPress() keeps the grid from doing anything more with it.
    void MouseDown(int button, int shift, int x, int y);
    // Keys, before the grid handles them; a key code or character set to 0 is dropped.
    void KeyDown(int& keyCode, int& shift);
    void KeyPress(int& keyAscii);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // The keys move the current cell among the scrolling cells only.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // The grid keeps its selection itself (Row, RowSel): the view never extends one.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

public:
    // The fixed and frozen rows and columns stay in place: hit tests and cell
    // rectangles know where they are drawn.
    QModelIndex indexAt(const QPoint& pos) const override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    // Rows (columns) drawn in place: the fixed ones and the frozen ones after them.
    int pinnedRows() const;
    int pinnedCols() const;
    // Their height (width) in pixels.
    int pinnedHeight() const;
    int pinnedWidth() const;
    int pinnedRowAt(int y) const;
    int pinnedColAt(int x) const;
    void paintPinned(QPainter& p, const QRect& area, int row1, int row2, int col1, int col2);
    friend class FlexGridDelegate;
    void updatePalette();
    // The column whose right edge, or the row whose lower edge, is under a
    // point of a fixed cell: -1 when none.
    int columnEdgeAt(const QPoint& pos) const;
    int rowEdgeAt(const QPoint& pos) const;
    void trackMouse(const QPoint& pos);
    // Moves the selection's end and draws the selection; raises AfterSelChange.
    void SetSelEnd(int rowSel, int colSel);
    void applySelection();
    void rebuildSpans();
    void markSpansDirty();
    QLineEdit* editor() const;

    FlexGridModel* model_;
    uint32_t backColor_, foreColor_, backColorFixed_, foreColorFixed_, backColorSel_, foreColorSel_, gridColor_;
    uint32_t backColorBkg_, gridColorFixed_;
    int explorerBar_ = 0, highLight_ = 1, focusRect_ = 1, autoSearch_ = 0, allowUserResizing_ = 0;
    int selectionMode_ = 0;
    bool allowBigSelection_ = true, allowSelection_ = true;
    QHash<int, int> colAlignment_;
    QHash<int, int> fixedAlignment_;
    QHash<int, int> colDataType_;
    QHash<int, int> hiddenWidths_;  // pixels, while a column is hidden
    int resizingCol_ = -1, resizingRow_ = -1, pressPos_ = 0, pressSize_ = 0;
    int rowSel_ = -1, colSel_ = -1;
    bool selecting_ = false;       // the left button is down on a cell
    bool pressSkipped_ = false;    // a MouseDown handler took the press
    bool settingCurrent_ = false;  // the grid moves its current cell itself
    int mouseRow_ = -1, mouseCol_ = -1;
    int frozenCols_ = 0, frozenRows_ = 0;
    int rowHeightMin_ = 0;
    int gridLinesFixed_ = 1;
    int mergeCells_ = flexMergeNever;
    QSet<int> mergeCols_;
    bool spansDirty_ = false;
    int outlineBar_ = 0, outlineCol_ = 0;
    int editable_ = flexEDNone;
    bool forceEdit_ = false;
    int editSelStart_ = 0;
};

}  // namespace platform::grid
