#include "platform/grid/FlexGrid.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Colors.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace platform::grid {

namespace {
// A flexAlign... setting as drawing flags; flexAlignGeneral and unknown
// values draw left and centred vertically.
Qt::Alignment alignmentFlags(int a)
{
    if (a < 0 || a > 8) return Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[a / 3] | v[a % 3];
}
}  // namespace

// ---------------------------------------------------------------- model

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cells_.size()); }
int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

const FlexGridModel::Cell* FlexGridModel::at(int row, int col) const
{
    if (row < 0 || row >= cells_.size() || col < 0 || col >= cols_) return nullptr;
    return &cells_[row][col];
}

FlexGridModel::Cell* FlexGridModel::at(int row, int col)
{
    if (row < 0 || row >= cells_.size() || col < 0 || col >= cols_) return nullptr;
    return &cells_[row][col];
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    const Cell* c = at(index.row(), index.column());
    if (!c) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return c->text;
    case Qt::AccessibleTextRole: return c->text;
    default: return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.row() < fixedRows || index.column() < fixedCols) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FlexGridModel::SetSize(int rows, int cols)
{
    // Rows and columns come and go at the end, so the view keeps the sizes
    // and hidden states of the others.
    rows = std::max(0, rows);
    cols = std::max(0, cols);
    if (cols < cols_) {
        beginRemoveColumns({}, cols, cols_ - 1);
        for (auto& r : cells_) r.resize(cols);
        cols_ = cols;
        endRemoveColumns();
    }
    if (rows < cells_.size()) {
        beginRemoveRows({}, rows, int(cells_.size()) - 1);
        cells_.resize(rows);
        endRemoveRows();
    } else if (rows > cells_.size()) {
        beginInsertRows({}, int(cells_.size()), rows - 1);
        const int from = int(cells_.size());
        cells_.resize(rows);
        for (int r = from; r < rows; ++r) cells_[r].resize(cols_);
        endInsertRows();
    }
    if (cols > cols_) {
        beginInsertColumns({}, cols_, cols - 1);
        for (auto& r : cells_) r.resize(cols);
        cols_ = cols;
        endInsertColumns();
    }
    if (sortColumn >= cols_) sortColumn = -1;
}

QString FlexGridModel::Text(int row, int col) const
{
    const Cell* c = at(row, col);
    return c ? c->text : QString();
}

void FlexGridModel::SetText(int row, int col, const QString& text)
{
    if (Cell* c = at(row, col)) {
        c->text = text;
        emit dataChanged(index(row, col), index(row, col));
    }
}

bool FlexGridModel::Bold(int row, int col) const
{
    const Cell* c = at(row, col);
    return c && c->bold;
}

void FlexGridModel::SetBold(int row, int col, bool bold)
{
    if (Cell* c = at(row, col)) {
        c->bold = bold;
        emit dataChanged(index(row, col), index(row, col));
    }
}

uint32_t FlexGridModel::CellBackColor(int row, int col) const
{
    const Cell* c = at(row, col);
    return c && c->hasBack ? c->back : 0;
}

void FlexGridModel::SetCellBackColor(int row, int col, uint32_t ole)
{
    if (Cell* c = at(row, col)) {
        c->back = ole;
        c->hasBack = true;
        emit dataChanged(index(row, col), index(row, col));
    }
}

uint32_t FlexGridModel::CellForeColor(int row, int col) const
{
    const Cell* c = at(row, col);
    return c && c->hasFore ? c->fore : 0;
}

void FlexGridModel::SetCellForeColor(int row, int col, uint32_t ole)
{
    if (Cell* c = at(row, col)) {
        c->fore = ole;
        c->hasFore = true;
        emit dataChanged(index(row, col), index(row, col));
    }
}

void FlexGridModel::SortRows(int col, Qt::SortOrder order)
{
    if (col < 0 || col >= cols_) return;
    const int first = std::min<int>(fixedRows, cells_.size());
    auto less = [col](const QVector<Cell>& a, const QVector<Cell>& b) {
        bool okA = false, okB = false;
        const double na = a[col].text.trimmed().toDouble(&okA);
        const double nb = b[col].text.trimmed().toDouble(&okB);
        if (okA && okB) return na < nb;
        return QString::localeAwareCompare(a[col].text, b[col].text) < 0;
    };
    emit layoutAboutToBeChanged();
    if (order == Qt::AscendingOrder)
        std::stable_sort(cells_.begin() + first, cells_.end(), less);
    else
        std::stable_sort(cells_.begin() + first, cells_.end(), [&](const auto& a, const auto& b) { return less(b, a); });
    sortColumn = col;
    sortOrder = order;
    emit layoutChanged();
}

void FlexGridModel::Refresh()
{
    if (!cells_.isEmpty() && cols_ > 0) emit dataChanged(index(0, 0), index(int(cells_.size()) - 1, cols_ - 1));
}

// ---------------------------------------------------------------- drawing

// Paints every cell itself: fixed, selected and normal colours, the grid
// lines in the grid colour, no focus rectangle unless asked for.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const FlexGridModel* m = grid_->model_;
        const int r = index.row(), c = index.column();
        const bool fixed = r < m->fixedRows || c < m->fixedCols;
        const bool hasFocus = grid_->hasFocus();
        const bool showSel = grid_->highLight_ == 1 || (grid_->highLight_ == 2 && hasFocus);
        const bool selected = !fixed && showSel && (option.state & QStyle::State_Selected);

        uint32_t back = fixed ? grid_->backColorFixed_ : grid_->backColor_;
        uint32_t fore = fixed ? grid_->foreColorFixed_ : grid_->foreColor_;
        if (uint32_t b = m->CellBackColor(r, c)) back = b;
        if (uint32_t f = m->CellForeColor(r, c)) fore = f;
        if (selected) {
            back = grid_->backColorSel_;
            fore = grid_->foreColorSel_;
        }
        const QRect rect = option.rect;
        p->save();
        p->fillRect(rect, OleColor(back));

        QFont font = grid_->font();
        font.setBold(m->Bold(r, c));
        p->setFont(font);
        p->setPen(OleColor(fore));
        QRect textRect = rect.adjusted(3, 0, -3, 0);
        if (fixed && r < m->fixedRows && c == m->sortColumn && (grid_->explorerBar_ & 4)) {
            // The sort mark: a small triangle at the right of the header cell.
            const int s = 4, cx = rect.right() - 8, cy = rect.center().y();
            QPolygon tri;
            if (m->sortOrder == Qt::AscendingOrder)
                tri << QPoint(cx - s, cy + s / 2) << QPoint(cx + s, cy + s / 2) << QPoint(cx, cy - s / 2);
            else
                tri << QPoint(cx - s, cy - s / 2) << QPoint(cx + s, cy - s / 2) << QPoint(cx, cy + s / 2);
            p->setBrush(OleColor(fore));
            p->drawPolygon(tri);
            textRect.setRight(textRect.right() - 12);
        }
        const Qt::Alignment align = r < m->fixedRows ? alignmentFlags(grid_->FixedAlignment(c))
                                                     : grid_->ColAlignmentFlags(c);
        p->drawText(textRect, align | Qt::TextSingleLine,
                    option.fontMetrics.elidedText(m->Text(r, c), Qt::ElideRight, textRect.width()));

        p->setPen(OleColor(grid_->gridColor_));
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        if (grid_->focusRect_ != 0 && (option.state & QStyle::State_HasFocus) && !fixed) {
            QPen pen(OleColor(fore));
            pen.setStyle(Qt::DotLine);
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            p->drawRect(rect.adjusted(1, 1, -2, -2));
        }
        p->restore();
    }

private:
    FlexGrid* grid_;
};

// ---------------------------------------------------------------- grid

FlexGrid::FlexGrid(QWidget* parent)
    : QTableView(parent),
      model_(new FlexGridModel(this)),
      backColor_(vbWindowBackground),
      foreColor_(vbWindowText),
      backColorFixed_(vbButtonFace),
      foreColorFixed_(vbButtonText),
      backColorSel_(vbHighlight),
      foreColorSel_(vbHighlightText),
      gridColor_(0x00C0C0C0u)
{
    setModel(model_);
    setItemDelegate(new FlexGridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultSectionSize(64);
    model_->SetSize(2, 2);
    SetSelectionMode(selectionMode_);
    updatePalette();
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::Rows() const { return model_->rowCount(); }
void FlexGrid::SetRows(int rows) { model_->SetSize(rows, model_->columnCount()); }
int FlexGrid::Cols() const { return model_->columnCount(); }
void FlexGrid::SetCols(int cols)
{
    model_->SetSize(model_->rowCount(), cols);
    for (auto it = hiddenWidths_.begin(); it != hiddenWidths_.end();)
        it = it.key() >= Cols() ? hiddenWidths_.erase(it) : std::next(it);
}
int FlexGrid::FixedRows() const { return model_->fixedRows; }
void FlexGrid::SetFixedRows(int n)
{
    model_->fixedRows = std::max(0, n);
    model_->Refresh();
}
int FlexGrid::FixedCols() const { return model_->fixedCols; }
void FlexGrid::SetFixedCols(int n)
{
    model_->fixedCols = std::max(0, n);
    model_->Refresh();
}

QString FlexGrid::TextMatrix(int row, int col) const { return model_->Text(row, col); }
void FlexGrid::SetTextMatrix(int row, int col, const QString& text) { model_->SetText(row, col, text); }

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols()) return 0;
    // A hidden column reports the width it had, and gets back when shown.
    if (isColumnHidden(col))
        return PixelsToTwipsX(hiddenWidths_.value(col, horizontalHeader()->defaultSectionSize()));
    return PixelsToTwipsX(horizontalHeader()->sectionSize(col));
}

void FlexGrid::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols()) return;
    const int px = std::max(0, TwipsToPixelsX(twips));
    if (isColumnHidden(col))
        hiddenWidths_[col] = px;
    else
        horizontalHeader()->resizeSection(col, px);
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows()) return 0;
    return PixelsToTwipsY(verticalHeader()->sectionSize(row));
}

void FlexGrid::SetRowHeight(int row, int twips)
{
    if (row < 0 || row >= Rows()) return;
    verticalHeader()->resizeSection(row, std::max(0, TwipsToPixelsY(twips)));
}

bool FlexGrid::ColHidden(int col) const { return isColumnHidden(col); }
void FlexGrid::SetColHidden(int col, bool hidden)
{
    if (col < 0 || col >= Cols() || hidden == isColumnHidden(col)) return;
    if (hidden) {
        hiddenWidths_[col] = horizontalHeader()->sectionSize(col);
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        horizontalHeader()->resizeSection(col, hiddenWidths_.take(col));
    }
}
bool FlexGrid::RowHidden(int row) const { return isRowHidden(row); }
void FlexGrid::SetRowHidden(int row, bool hidden)
{
    if (row >= 0 && row < Rows()) setRowHidden(row, hidden);
}

int FlexGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
void FlexGrid::SetRow(int row)
{
    const int col = std::max(Col(), FixedCols());
    if (row < 0 || row >= Rows() || col >= Cols()) return;
    setCurrentIndex(model_->index(row, col));
}
int FlexGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
void FlexGrid::SetCol(int col)
{
    const int row = std::max(Row(), FixedRows());
    if (col < 0 || col >= Cols() || row >= Rows()) return;
    setCurrentIndex(model_->index(row, col));
}

void FlexGrid::SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value)
{
    if (row2 < row1) std::swap(row1, row2);
    if (col2 < col1) std::swap(col1, col2);
    for (int r = std::max(0, row1); r <= row2 && r < Rows(); ++r)
        for (int c = std::max(0, col1); c <= col2 && c < Cols(); ++c) switch (setting) {
            case flexcpText: model_->SetText(r, c, value.toString()); break;
            case flexcpBackColor: model_->SetCellBackColor(r, c, value.toUInt()); break;
            case flexcpForeColor: model_->SetCellForeColor(r, c, value.toUInt()); break;
            case flexcpFontBold: model_->SetBold(r, c, value.toBool()); break;
            default: break;
            }
}

QVariant FlexGrid::Cell(int setting, int row, int col) const
{
    switch (setting) {
    case flexcpText: return model_->Text(row, col);
    case flexcpBackColor: return model_->CellBackColor(row, col);
    case flexcpForeColor: return model_->CellForeColor(row, col);
    case flexcpFontBold: return model_->Bold(row, col);
    default: return {};
    }
}

bool FlexGrid::CellFontBold(int row, int col) const { return model_->Bold(row, col); }

void FlexGrid::SetBackColor(uint32_t ole)
{
    backColor_ = ole;
    updatePalette();
}
void FlexGrid::SetForeColor(uint32_t ole)
{
    foreColor_ = ole;
    updatePalette();
}
void FlexGrid::SetBackColorFixed(uint32_t ole)
{
    backColorFixed_ = ole;
    viewport()->update();
}
void FlexGrid::SetForeColorFixed(uint32_t ole)
{
    foreColorFixed_ = ole;
    viewport()->update();
}
void FlexGrid::SetBackColorSel(uint32_t ole)
{
    backColorSel_ = ole;
    viewport()->update();
}
void FlexGrid::SetForeColorSel(uint32_t ole)
{
    foreColorSel_ = ole;
    viewport()->update();
}
void FlexGrid::SetGridColor(uint32_t ole)
{
    gridColor_ = ole;
    viewport()->update();
}

void FlexGrid::SetFontName(const QString& name)
{
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

void FlexGrid::SetFontSize(double points)
{
    if (points <= 0) return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
}

void FlexGrid::SetHighLight(int v)
{
    highLight_ = v;
    viewport()->update();
}

void FlexGrid::SetFocusRect(int v)
{
    focusRect_ = v;
    viewport()->update();
}

void FlexGrid::SetSelectionMode(int v)
{
    selectionMode_ = v;
    setSelectionBehavior(v == flexSelectionByRow      ? QAbstractItemView::SelectRows
                         : v == flexSelectionByColumn ? QAbstractItemView::SelectColumns
                                                      : QAbstractItemView::SelectItems);
    SetAllowSelection(allowSelection_);
}

void FlexGrid::SetAllowSelection(bool v)
{
    allowSelection_ = v;
    // Without range selection the current row (or cell) alone is selected.
    setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void FlexGrid::Sort(int col, Qt::SortOrder order)
{
    model_->SortRows(col, order);
    viewport()->update();
}

void FlexGrid::updatePalette()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, OleColor(backColor_));
    pal.setColor(QPalette::Text, OleColor(foreColor_));
    setPalette(pal);
    viewport()->update();
}

int FlexGrid::columnEdgeAt(const QPoint& pos) const
{
    if (!(allowUserResizing_ & flexResizeColumns)) return -1;
    const QModelIndex idx = indexAt(pos);
    if (!idx.isValid() || idx.row() >= model_->fixedRows) return -1;
    const QRect r = visualRect(idx);
    if (pos.x() >= r.right() - 3) return idx.column();
    if (pos.x() <= r.left() + 2 && idx.column() > 0) {
        for (int c = idx.column() - 1; c >= 0; --c)
            if (!isColumnHidden(c)) return c;
    }
    return -1;
}

int FlexGrid::rowEdgeAt(const QPoint& pos) const
{
    if (!(allowUserResizing_ & flexResizeRows)) return -1;
    const QModelIndex idx = indexAt(pos);
    if (!idx.isValid() || idx.column() >= model_->fixedCols) return -1;
    const QRect r = visualRect(idx);
    if (pos.y() >= r.bottom() - 2) return idx.row();
    return -1;
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (int c = columnEdgeAt(pos); c >= 0) {
            resizingCol_ = c;
            pressPos_ = pos.x();
            pressSize_ = columnWidth(c);
            return;
        }
        if (int r = rowEdgeAt(pos); r >= 0) {
            resizingRow_ = r;
            pressPos_ = pos.y();
            pressSize_ = rowHeight(r);
            return;
        }
        const QModelIndex idx = indexAt(pos);
        if (idx.isValid() && idx.row() < model_->fixedRows) {
            // A click on a header cell sorts by its column when the explorer bar allows it.
            if ((explorerBar_ & flexExSort) && idx.column() >= model_->fixedCols) {
                const Qt::SortOrder order = (model_->sortColumn == idx.column() && model_->sortOrder == Qt::AscendingOrder)
                                                ? Qt::DescendingOrder
                                                : Qt::AscendingOrder;
                Sort(idx.column(), order);
            }
            emit Click();
            return;
        }
    }
    QTableView::mousePressEvent(event);
    emit Click();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (resizingCol_ >= 0) {
        setColumnWidth(resizingCol_, std::max(0, pressSize_ + pos.x() - pressPos_));
        return;
    }
    if (resizingRow_ >= 0) {
        setRowHeight(resizingRow_, std::max(1, pressSize_ + pos.y() - pressPos_));
        return;
    }
    if (columnEdgeAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (rowEdgeAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitVCursor);
    else
        viewport()->unsetCursor();
    if (event->buttons() != Qt::NoButton) QTableView::mouseMoveEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (resizingCol_ >= 0 || resizingRow_ >= 0) {
        resizingCol_ = resizingRow_ = -1;
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit DblClick();
}

void FlexGrid::keyboardSearch(const QString& search)
{
    // 0 no search; 1 from the top; 2 from the current row. Matches the start
    // of the current column's text, without regard to case.
    if (autoSearch_ == 0 || search.isEmpty() || Cols() == 0) return;
    const int col = std::max(Col(), FixedCols());
    if (col >= Cols()) return;
    const int start = autoSearch_ == 2 ? std::max(Row(), FixedRows()) : FixedRows();
    for (int r = start; r < Rows(); ++r) {
        if (isRowHidden(r)) continue;
        if (TextMatrix(r, col).startsWith(search, Qt::CaseInsensitive)) {
            setCurrentIndex(model_->index(r, col));
            return;
        }
    }
}

void FlexGrid::SetColAlignment(int col, int alignment)
{
    if (col < 0) return;
    colAlignment_.insert(col, alignment);
    viewport()->update();
}

Qt::Alignment FlexGrid::ColAlignmentFlags(int col) const { return alignmentFlags(ColAlignment(col)); }

void FlexGrid::SetFixedAlignment(int col, int alignment)
{
    if (col < 0) return;
    fixedAlignment_.insert(col, alignment);
    viewport()->update();
}

void FlexGrid::SetDataSource(const platform::db::Recordset& rs)
{
    const int fr = FixedRows(), fc = FixedCols();
    model_->SetSize(0, fc + rs.fieldCount());  // no old cell survives
    model_->SetSize(fr + int(rs.recordCount()), fc + rs.fieldCount());
    if (fr > 0)
        for (int f = 0; f < rs.fieldCount(); ++f) model_->SetText(fr - 1, fc + f, rs.fieldName(f));
    int r = fr;
    for (const auto& row : rs.rows()) {
        for (int f = 0; f < int(row.size()); ++f) model_->SetText(r, fc + f, row[f].toString());
        ++r;
    }
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current != previous) emit RowColChange();
}

}  // namespace platform::grid
