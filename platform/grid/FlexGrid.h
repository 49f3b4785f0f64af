#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QTableView>
#include <QVector>
#include <cstdint>

namespace platform::db {
class Recordset;
}

namespace platform::grid {

// Column alignments (ColAlignment): horizontal part left, centre, right; vertical top, centre, bottom.
enum AlignmentSetting : int { flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
                              flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
                              flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
                              flexAlignGeneral = 9 };

// Cell settings that Cell() takes (the grid's cell property numbers).
enum CellSetting : int { flexcpText = 0, flexcpBackColor = 6, flexcpForeColor = 7, flexcpFontBold = 13 };
enum SelectionModeSetting : int { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };
enum ExplorerBarSetting : int { flexExNone = 0, flexExSort = 1, flexExMove = 2, flexExSortAndMove = 3,
                                flexExSortShow = 5, flexExSortShowAndMove = 7 };
enum AllowUserResizingSetting : int { flexResizeNone = 0, flexResizeColumns = 1, flexResizeRows = 2,
                                      flexResizeBoth = 3 };

// The grid's cells: text, per-cell boldness and colours, and the fixed-row and
// fixed-column counts that decide which cells take the fixed colours.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetSize(int rows, int cols);
    QString Text(int row, int col) const;
    void SetText(int row, int col, const QString& text);
    bool Bold(int row, int col) const;
    void SetBold(int row, int col, bool bold);
    // 0 when the cell has no colour of its own.
    uint32_t CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, uint32_t ole);
    uint32_t CellForeColor(int row, int col) const;
    void SetCellForeColor(int row, int col, uint32_t ole);

    int fixedRows = 1;
    int fixedCols = 1;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // Sorts the rows below the fixed rows by one column; numbers compare as numbers.
    void SortRows(int col, Qt::SortOrder order);
    void Refresh();

private:
    struct Cell {
        QString text;
        bool bold = false;
        uint32_t back = 0, fore = 0;
        bool hasBack = false, hasFore = false;
    };
    QVector<QVector<Cell>> cells_;
    int cols_ = 0;
    const Cell* at(int row, int col) const;
    Cell* at(int row, int col);
};

// The flexible grid: a table whose first rows and columns are fixed (header)
// cells, with the members the windows use. Sizes of columns and rows are in
// twips; colours are Windows colour values (&H00BBGGRR or system indexes).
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

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    int ColWidth(int col) const;             // twips
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;            // twips
    void SetRowHeight(int row, int twips);
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);

    // Current cell.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);

    // Applies one setting to the cells from (row1, col1) to (row2, col2).
    void SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value);
    QVariant Cell(int setting, int row, int col) const;
    bool CellFontBold(int row, int col) const;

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
    uint32_t GridColor() const { return gridColor_; }
    void SetGridColor(uint32_t ole);

    QString FontName() const { return font().family(); }
    void SetFontName(const QString& name);
    double FontSize() const { return font().pointSizeF(); }
    void SetFontSize(double points);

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
    // Type-ahead by AutoSearch: 0 none, 1 from the top, 2 from the current row.
    void keyboardSearch(const QString& search) override;

    // How a column's cells are drawn (flexAlign...); flexAlignGeneral, the
    // default, draws text left and centred vertically.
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

signals:
    void Click();
    void DblClick();
    // The current cell moved to another row or column.
    void RowColChange();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class FlexGridDelegate;
    void updatePalette();
    // The column whose right edge, or the row whose lower edge, is under a
    // point of a fixed cell: -1 when none.
    int columnEdgeAt(const QPoint& pos) const;
    int rowEdgeAt(const QPoint& pos) const;

    FlexGridModel* model_;
    uint32_t backColor_, foreColor_, backColorFixed_, foreColorFixed_, backColorSel_, foreColorSel_, gridColor_;
    int explorerBar_ = 0, highLight_ = 1, focusRect_ = 1, autoSearch_ = 0, allowUserResizing_ = 0;
    int selectionMode_ = 0;
    bool allowBigSelection_ = true, allowSelection_ = true;
    QHash<int, int> colAlignment_;
    QHash<int, int> fixedAlignment_;
    QHash<int, int> hiddenWidths_;  // pixels, while a column is hidden
    int resizingCol_ = -1, resizingRow_ = -1, pressPos_ = 0, pressSize_ = 0;
};

}  // namespace platform::grid
