/*
 * A table widget on QTableView that draws its own cells, merged blocks, selection and pinned rows
 * and columns. The model keeps texts and optional styles; one delegate paints them from the grid's
 * settings. Fixed and frozen cells stay part of the scrolling layout and are painted again on top
 * of it, so hit tests, rectangles and scrolling are corrected for them. Changes that affect
 * merging mark the spans dirty, and the next paint rebuilds them. The selection runs from Qt's
 * current cell to an end kept in rowSel_ and colSel_.
 */
#include "platform/grid/FlexGrid.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Colors.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::grid {

namespace {

// The delegate draws with these two sizes and TextMargin measures with them; AutoSize fits the
// text only while both use the same ones.
constexpr int kCellPadding = 3;    // text to cell edge, each side
constexpr int kSortMarkRoom = 12;  // the sort mark at the right of a header cell
// A flexAlign... setting as drawing flags; unknown values draw left and
// centred vertically.
Qt::Alignment alignmentFlags(int a)
{
    if (a < 0 || a > 8) return Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Settings count downwards first, then across: 5 gives h[1] and v[2], centred at the bottom.
    return h[a / 3] | v[a % 3];
}
}  // namespace

// Takes the whole text or nothing. Commas are dropped wherever they stand, so "1,234.50" gives
// 1234.5, while a unit or any other letter makes it plain text. On false, `value` is left as it
// was; it may be null when only the answer matters.
bool CellNumber(const QString& text, double* value)
{
    // Read without allocating: the aggregate and the label run this over whole columns.
    char buf[64];
    int n = 0;
    qsizetype i = 0, end = text.size();
    while (i < end && text[i].isSpace()) ++i;
    while (end > i && text[end - 1].isSpace()) --end;
    // A blank cell is not a number, rather than 0; Aggregate and the alignment of numbers depend
    // on that.
    if (i == end) return false;
    for (; i < end; ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u',') continue;
        const bool ok = (ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'-' || ch == u'+' || ch == u'e' || ch == u'E';
        // One place is kept for the closing zero, so at most 63 characters count as a number.
        if (!ok || n >= int(sizeof buf) - 1) return false;
        buf[n++] = char(ch);
    }
    buf[n] = '\0';
    // std::from_chars does not accept a leading plus sign.
    const char* first = buf[0] == '+' ? buf + 1 : buf;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(first, buf + n, v);
    // The number has to use up the whole buffer: "1-2" stops after the 1 and is refused.
    if (ec != std::errc() || ptr != buf + n || !std::isfinite(v)) return false;
    if (value) *value = v;
    return true;
}

// ---------------------------------------------------------------- model

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// A table has no child items, so a valid parent has no rows or columns.
int FlexGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

// Only the text goes out through roles. Colours, fonts and pictures are read by the delegate
// through StyleOf.
QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    const Cell* c = at(index.row(), index.column());
    if (!c) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole: return c->text;
    default: return {};
    }
}

// The cell editor's result arrives here. CellEdited is sent only on this path, so texts set by the
// program through SetText do not look like edits by the user.
bool FlexGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !at(index.row(), index.column())) return false;
    SetText(index.row(), index.column(), value.toString());
    emit CellEdited(index.row(), index.column());
    return true;
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Fixed cells stay enabled but can be neither selected nor edited through the view.
    if (index.row() < fixedRows || index.column() < fixedCols) return Qt::ItemIsEnabled;
    // Whether the editor may open is the grid's decision (Editable, EditCell).
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Keeps the rule that each row has exactly cols_ cells, which SortRows and the cell lookups need.
// Columns are cut first, then rows come or go, and columns are added last, so rows made on the way
// take the column count of that moment and are widened with the others.
void FlexGridModel::SetSize(int rows, int cols)
{
    // Rows and columns come and go at the end, so the view keeps the sizes
    // and hidden states of the others.
    rows = std::max(0, rows);
    cols = std::max(0, cols);
    if (cols < cols_) {
        beginRemoveColumns({}, cols, cols_ - 1);
        for (auto& r : rows_) r.cells.resize(cols);
        cols_ = cols;
        endRemoveColumns();
    }
    if (rows < int(rows_.size())) {
        beginRemoveRows({}, rows, int(rows_.size()) - 1);
        // mergeRows_ counts the rows with the merge flag, so rows about to go have to leave the
        // count first.
        for (int r = rows; r < int(rows_.size()); ++r) mergeRows_ -= rows_[r].mergeRow ? 1 : 0;
        rows_.resize(rows);
        endRemoveRows();
    } else if (rows > int(rows_.size())) {
        beginInsertRows({}, int(rows_.size()), rows - 1);
        const int from = int(rows_.size());
        rows_.resize(rows);
        for (int r = from; r < rows; ++r) rows_[r].cells.resize(cols_);
        endInsertRows();
    }
    if (cols > cols_) {
        beginInsertColumns({}, cols_, cols - 1);
        for (auto& r : rows_) r.cells.resize(cols);
        cols_ = cols;
        endInsertColumns();
    }
    // The column that carried the sort mark may be gone.
    if (sortColumn >= cols_) sortColumn = -1;
}

// Silent while redraw is off; SetRedraw makes up for it with one Refresh when drawing is turned on
// again. Empty ranges, such as those of a grid without columns, send nothing.
void FlexGridModel::Changed(int row1, int col1, int row2, int col2)
{
    if (redraw && row2 >= row1 && col2 >= col1) emit dataChanged(index(row1, col1), index(row2, col2));
}

// A cell outside the grid is ignored. Each call sends its own change signal, which is why SetCell
// and SetClip turn redraw off around their loops.
void FlexGridModel::SetText(int row, int col, const QString& text)
{
    if (Cell* c = at(row, col)) {
        c->text = text;
        Changed(row, col, row, col);
    }
}

// Null means that the cell has no settings of its own, or that it does not exist.
const FlexGridModel::Style* FlexGridModel::StyleOf(int row, int col) const
{
    const Cell* c = at(row, col);
    return c ? c->style.get() : nullptr;
}

// Makes the style on first use, so cells without settings cost only a null pointer. It sends no
// signal: whoever changes the style has to call Changed afterwards, as restyle does.
FlexGridModel::Style* FlexGridModel::EditStyle(int row, int col)
{
    Cell* c = at(row, col);
    if (!c) return nullptr;
    if (!c->style) c->style = std::make_unique<Style>();
    return c->style.get();
}

namespace {
// Changes one cell's settings and repaints the cell.
template <typename F>
void restyle(FlexGridModel& model, int row, int col, F&& change)
{
    if (FlexGridModel::Style* s = model.EditStyle(row, col)) {
        change(*s);
        model.Changed(row, col, row, col);
    }
}
}  // namespace

void FlexGridModel::SetBold(int row, int col, bool bold)
{
    restyle(*this, row, col, [&](Style& s) { s.bold = bold; });
}

// 0 stands for no colour of its own; the delegate reads a stored 0 the same way.
uint32_t FlexGridModel::CellBackColor(int row, int col) const
{
    const Style* s = StyleOf(row, col);
    return s && s->hasBack ? s->back : 0;
}

void FlexGridModel::SetCellBackColor(int row, int col, uint32_t ole)
{
    restyle(*this, row, col, [&](Style& s) {
        s.back = ole;
        s.hasBack = true;
    });
}

uint32_t FlexGridModel::CellForeColor(int row, int col) const
{
    const Style* s = StyleOf(row, col);
    return s && s->hasFore ? s->fore : 0;
}

void FlexGridModel::SetCellForeColor(int row, int col, uint32_t ole)
{
    restyle(*this, row, col, [&](Style& s) {
        s.fore = ole;
        s.hasFore = true;
    });
}

void FlexGridModel::SetMergeRow(int row, bool on)
{
    // Setting the same value again must not reach the counter below, or mergeRows_ would drift
    // away from the flags.
    if (!validRow(row) || rows_[row].mergeRow == on) return;
    rows_[row].mergeRow = on;
    mergeRows_ += on ? 1 : -1;
    Changed(row, 0, row, cols_ - 1);
}

void FlexGridModel::SetIsSubtotal(int row, bool on)
{
    if (validRow(row)) rows_[row].subtotal = on;
}

void FlexGridModel::SetRowOutlineLevel(int row, int level)
{
    // Levels below 0 are stored as 0.
    if (validRow(row)) rows_[row].level = std::max(0, level);
}

// Moves whole rows, so styles, merge flags and outline levels travel with their texts. Heights and
// hidden states belong to the header and stay at their row numbers.
void FlexGridModel::SortRows(int col, Qt::SortOrder order)
{
    if (col < 0 || col >= cols_) return;
    // Fixed rows stay on top. The minimum covers a fixed count larger than the number of rows.
    const int first = std::min<int>(fixedRows, int(rows_.size()));
    auto less = [col](const RowData& a, const RowData& b) {
        bool okA = false, okB = false;
        const double na = a.cells[col].text.trimmed().toDouble(&okA);
        const double nb = b.cells[col].text.trimmed().toDouble(&okB);
        // Two texts that both read as numbers compare by value, so 9 comes before 10.
        if (okA && okB) return na < nb;
        return QString::localeAwareCompare(a.cells[col].text, b.cells[col].text) < 0;
    };
    // No stored index is remapped, so the current cell and the selection stay at their row numbers
    // and do not follow the sorted data.
    emit layoutAboutToBeChanged();
    // Descending swaps the two arguments instead of turning the result round, so rows that compare
    // equal keep their order in both directions.
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows_.begin() + first, rows_.end(), less);
    else
        std::stable_sort(rows_.begin() + first, rows_.end(), [&](const auto& a, const auto& b) { return less(b, a); });
    sortColumn = col;
    sortOrder = order;
    emit layoutChanged();
}

// Unlike Changed, this signals whatever the redraw setting is.
void FlexGridModel::Refresh()
{
    if (!rows_.empty() && cols_ > 0) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, cols_ - 1));
}

// ---------------------------------------------------------------- drawing

// Paints every cell itself: fixed, selected and normal colours, the cell's
// own font and picture, the grid lines in the grid colours, no focus
// rectangle unless asked for. The cell editor is a plain line edit.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const FlexGridModel* m = grid_->model_;
        const int r = index.row(), c = index.column();
        const bool fixed = r < m->fixedRows || c < m->fixedCols;
        const bool hasFocus = grid_->hasFocus();
        // 1 shows the selection at all times, 2 only while the grid has the focus, and other
        // values not at all.
        const bool showSel = grid_->highLight_ == 1 || (grid_->highLight_ == 2 && hasFocus);
        const bool selected = !fixed && showSel && (option.state & QStyle::State_Selected);
        const FlexGridModel::Style* st = m->StyleOf(r, c);

        uint32_t back = fixed ? grid_->backColorFixed_ : grid_->backColor_;
        uint32_t fore = fixed ? grid_->foreColorFixed_ : grid_->foreColor_;
        // A stored colour of 0 counts as unset and leaves the grid's colour in place.
        if (st && st->hasBack && st->back) back = st->back;
        if (st && st->hasFore && st->fore) fore = st->fore;
        // Selection colours win over the cell's own ones.
        if (selected) {
            back = grid_->backColorSel_;
            fore = grid_->foreColorSel_;
        }
        const QRect rect = option.rect;
        p->save();
        p->fillRect(rect, OleColor(back));

        QFont font = grid_->font();
        if (st) {
            font.setBold(st->bold);
            font.setItalic(st->italic);
            font.setUnderline(st->underline);
            if (!st->fontName.isEmpty()) font.setFamily(st->fontName);
            if (st->fontSize > 0) font.setPointSizeF(st->fontSize);
        }
        p->setFont(font);
        p->setPen(OleColor(fore));
        QRect textRect = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        if (st && !st->picture.isNull()) {
            // A picture larger than the cell is cut down to it, each side on its own.
            const QSize ps = st->picture.deviceIndependentSize().toSize().boundedTo(rect.size());
            const int a = st->pictureAlignment;
            // The same numbering as for text: 7 is right and centred vertically. Values outside 0
            // to 8 put the picture at the left, centred vertically.
            const int h = a >= 0 && a <= 8 ? a / 3 : 0, v = a >= 0 && a <= 8 ? a % 3 : 1;
            const int x = h == 0 ? rect.left() + 1 : h == 1 ? rect.center().x() - ps.width() / 2 : rect.right() - ps.width() - 1;
            const int y = v == 0 ? rect.top() + 1 : v == 1 ? rect.center().y() - ps.height() / 2 + 1 : rect.bottom() - ps.height();
            p->drawPixmap(QRect(QPoint(x, y), ps), st->picture);
            // Text gives way to a picture at the left or right by its width and 2 pixels; a
            // centred picture shares the space with the text.
            if (h == 2) textRect.setRight(textRect.right() - ps.width() - 2);
            else if (h == 0) textRect.setLeft(textRect.left() + ps.width() + 2);
        }
        // Shown in each fixed row of the sorted column, and only with bit 4 of the explorer bar.
        // It points up for ascending, and the text gives up its room at the right.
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
            textRect.setRight(textRect.right() - kSortMarkRoom);
        }
        const QString text = m->Text(r, c);
        // This branch finishes the cell itself: it draws the box and the grid lines, restores the
        // painter and returns, so neither text nor focus rectangle follows.
        if (!fixed && grid_->ColDataType(c) == flexDTBoolean) {
            // A boolean column shows a check box, ticked for a value other than 0.
            double v = 0;
            // A text that is not a number counts as not ticked; "1" and "-1" are both ticked.
            const bool on = CellNumber(text, &v) && v != 0;
            // At most 13 pixels, with room left in small cells: a cell 12 high gives a box of 8.
            const int side = std::min({13, rect.height() - 4, rect.width() - 4});
            const QRect box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
            p->setPen(OleColor(fore));
            // The box keeps the cell area's colour, except in a selected cell, where it takes the
            // selection's.
            p->setBrush(OleColor(selected ? back : grid_->backColor_));
            p->drawRect(box.adjusted(0, 0, -1, -1));
            if (on) {
                QPen pen(OleColor(fore), 2);
                p->setPen(pen);
                p->drawLine(box.left() + 3, box.center().y(), box.center().x() - 1, box.bottom() - 3);
                p->drawLine(box.center().x() - 1, box.bottom() - 3, box.right() - 2, box.top() + 3);
            }
            p->setPen(OleColor(grid_->gridColor_));
            p->drawLine(rect.topRight(), rect.bottomRight());
            p->drawLine(rect.bottomLeft(), rect.bottomRight());
            p->restore();
            return;
        }
        Qt::Alignment align;
        // The cell's own alignment comes first, then the fixed one of the column for header rows.
        // In a column with general alignment, numbers go to the right; everything else takes the
        // column's setting.
        if (st && st->alignment >= 0 && st->alignment <= 8) align = alignmentFlags(st->alignment);
        else if (r < m->fixedRows) align = alignmentFlags(grid_->FixedAlignment(c));
        else if (grid_->ColAlignment(c) == flexAlignGeneral && CellNumber(text, nullptr)) align = Qt::AlignRight | Qt::AlignVCenter;
        else align = grid_->ColAlignmentFlags(c);
        p->drawText(textRect, align | Qt::TextSingleLine,
                    QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));

        p->setPen(OleColor(fixed ? grid_->gridColorFixed_ : grid_->gridColor_));
        // Each cell draws only its right and bottom line, inside its own rectangle, so neighbours
        // do not draw the same line twice.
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

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        // editor() finds the open field by this name, so the two have to change together.
        e->setObjectName(QStringLiteral("txtCellEditor"));
        e->setFrame(false);
        e->setFont(grid_->font());
        return e;
    }

    // Selecting all lets the first typed character replace the old text. The way back is Qt's own:
    // it hands the field's text to setData of the model.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* e = static_cast<QLineEdit*>(editor);
        e->setText(index.data(Qt::EditRole).toString());
        e->selectAll();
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
      gridColor_(0x00C0C0C0u),
      backColorBkg_(vbApplicationWorkspace),
      gridColorFixed_(0x00808080u)
{
    setModel(model_);
    setItemDelegate(new FlexGridDelegate(this));
    // Both headers are hidden but still at work: they hold the size and hidden state of each row
    // and column.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The delegate draws the lines in the grid's own colours.
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Moves without a pressed button are needed for the resize cursor and for the cell under the
    // mouse.
    setMouseTracking(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultSectionSize(64);
    model_->SetSize(2, 2);
    SetSelectionMode(selectionMode_);
    updatePalette();
    // An edited text can join or split merged blocks.
    connect(model_, &FlexGridModel::CellEdited, this, [this](int r, int c) {
        markSpansDirty();
        emit AfterEdit(r, c);
    });
    // Without merging, a changed text cannot alter any span, so the rebuild is saved.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
        if (mergeCells_ != flexMergeNever) markSpansDirty();
    });
    // Sorting moves texts and merge flags to other rows, so the old spans no longer fit.
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { markSpansDirty(); });
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::Rows() const { return model_->rowCount(); }
void FlexGrid::SetRows(int rows)
{
    model_->SetSize(rows, model_->columnCount());
    // Keeps the selection's end inside the grid. With no rows left it becomes -1, which means no
    // end.
    if (rowSel_ >= Rows()) rowSel_ = Rows() - 1;
    markSpansDirty();
}
int FlexGrid::Cols() const { return model_->columnCount(); }
void FlexGrid::SetCols(int cols)
{
    model_->SetSize(model_->rowCount(), cols);
    // Forgets the kept widths of removed columns, so a column added later under the same number
    // does not inherit one.
    for (auto it = hiddenWidths_.begin(); it != hiddenWidths_.end();)
        it = it.key() >= Cols() ? hiddenWidths_.erase(it) : std::next(it);
    if (colSel_ >= Cols()) colSel_ = Cols() - 1;
    markSpansDirty();
}
int FlexGrid::FixedRows() const { return model_->fixedRows; }
void FlexGrid::SetFixedRows(int n)
{
    // May exceed the number of rows for now; pinnedRows cuts it down wherever cells are drawn in
    // place.
    model_->fixedRows = std::max(0, n);
    model_->Refresh();
    markSpansDirty();
}
int FlexGrid::FixedCols() const { return model_->fixedCols; }
void FlexGrid::SetFixedCols(int n)
{
    model_->fixedCols = std::max(0, n);
    model_->Refresh();
    markSpansDirty();
}

// Frozen columns only stay in place. Unlike fixed ones they keep normal colours and can be
// selected and edited.
void FlexGrid::SetFrozenCols(int n)
{
    frozenCols_ = std::max(0, n);
    viewport()->update();
}
void FlexGrid::SetFrozenRows(int n)
{
    frozenRows_ = std::max(0, n);
    viewport()->update();
}

// Fixed rows come first, then the frozen ones, and never more than there are rows.
int FlexGrid::pinnedRows() const { return std::min(Rows(), FixedRows() + frozenRows_); }
int FlexGrid::pinnedCols() const { return std::min(Cols(), FixedCols() + frozenCols_); }

// The height of the band drawn in place at the top. Hidden rows add nothing.
int FlexGrid::pinnedHeight() const
{
    const QHeaderView* vh = verticalHeader();
    int h = 0;
    for (int r = 0; r < pinnedRows(); ++r)
        if (!vh->isSectionHidden(r)) h += vh->sectionSize(r);
    return h;
}

int FlexGrid::pinnedWidth() const
{
    const QHeaderView* hh = horizontalHeader();
    int w = 0;
    for (int c = 0; c < pinnedCols(); ++c)
        if (!hh->isSectionHidden(c)) w += hh->sectionSize(c);
    return w;
}

// Looks for the row in the band at the top, where scrolling does not count. With rows 20 and 18
// high, y = 25 is row 1. Gives -1 below the band.
int FlexGrid::pinnedRowAt(int y) const
{
    const QHeaderView* vh = verticalHeader();
    for (int r = 0, top = 0; r < pinnedRows(); ++r) {
        if (vh->isSectionHidden(r)) continue;
        top += vh->sectionSize(r);
        if (y < top) return r;
    }
    return -1;
}

int FlexGrid::pinnedColAt(int x) const
{
    const QHeaderView* hh = horizontalHeader();
    for (int c = 0, left = 0; c < pinnedCols(); ++c) {
        if (hh->isSectionHidden(c)) continue;
        left += hh->sectionSize(c);
        if (x < left) return c;
    }
    return -1;
}

// Decides for each axis on its own: inside the pinned band the cell is looked up without
// scrolling, beyond it Qt's lookup answers. A point over the band must not find the scrolled cell
// that lies underneath.
QModelIndex FlexGrid::indexAt(const QPoint& pos) const
{
    if (pinnedRows() == 0 && pinnedCols() == 0) return QTableView::indexAt(pos);
    if (pos.x() < 0 || pos.y() < 0) return {};
    const int ph = pinnedHeight(), pw = pinnedWidth();
    const int r = pos.y() < ph ? pinnedRowAt(pos.y()) : rowAt(pos.y());
    const int c = pos.x() < pw ? pinnedColAt(pos.x()) : columnAt(pos.x());
    if (r < 0 || c < 0) return {};
    // A merged block answers with its first cell, wherever it was hit.
    if (mergeCells_ != flexMergeNever) {
        const CellRange m = GetMergedRange(r, c);
        // GetMergedRange can already see a block that the next paint has yet to lay out. Its first
        // cell is the answer only when Qt has a span there.
        if (rowSpan(m.row1, m.col1) > 1 || columnSpan(m.row1, m.col1) > 1) return model_->index(m.row1, m.col1);
    }
    return model_->index(r, c);
}

// Qt places the cell as scrolled; adding the header's offset undoes that for pinned axes. Scrolled
// by 40 pixels, a pinned row that Qt puts at -20 is drawn at 20.
QRect FlexGrid::visualRect(const QModelIndex& index) const
{
    QRect rect = QTableView::visualRect(index);
    if (!index.isValid() || rect.isEmpty()) return rect;
    // Cells in place are drawn where they lie with no scrolling.
    if (index.row() < pinnedRows()) rect.translate(0, verticalHeader()->offset());
    if (index.column() < pinnedCols()) rect.translate(horizontalHeader()->offset(), 0);
    return rect;
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid()) return;
    // A cell in place is always in view: its axis does not scroll for it.
    QScrollBar* vs = verticalScrollBar();
    QScrollBar* hs = horizontalScrollBar();
    // Remembered because Qt's scrollTo may move both bars, and the bar of a pinned axis is put
    // back afterwards.
    const int v = vs->value(), h = hs->value();
    QTableView::scrollTo(index, hint);
    // A scrolling cell must not end up under the ones drawn in place.
    if (index.row() < pinnedRows()) {
        vs->setValue(v);
    } else if (const int ph = pinnedHeight(); ph > 0) {
        // When scrolling by items one step is one row, so it goes row by row until the cell is
        // clear of the band; when scrolling by pixels it moves by the missing distance. The guard
        // ends the loop if the position does not change.
        for (int guard = 0; guard < 10000 && rowViewportPosition(index.row()) < ph && vs->value() > vs->minimum(); ++guard)
            vs->setValue(vs->value() - (verticalScrollMode() == ScrollPerItem ? 1 : ph - rowViewportPosition(index.row())));
    }
    if (index.column() < pinnedCols()) {
        hs->setValue(h);
    } else if (const int pw = pinnedWidth(); pw > 0) {
        for (int guard = 0; guard < 10000 && columnViewportPosition(index.column()) < pw && hs->value() > hs->minimum(); ++guard)
            hs->setValue(hs->value() - (horizontalScrollMode() == ScrollPerItem ? 1 : pw - columnViewportPosition(index.column())));
    }
}

QString FlexGrid::TextMatrix(int row, int col) const { return model_->Text(row, col); }
void FlexGrid::SetTextMatrix(int row, int col, const QString& text) { model_->SetText(row, col, text); }

namespace {

// Rows and columns are sized and hidden alike, each along its own header. A
// column keeps the width it had while hidden (`kept`, in pixels) and gets it
// back when shown; a row keeps none.
struct Sections {
    QHeaderView* header;
    int count;
    int twipsPerPixel;

    bool has(int i) const { return i >= 0 && i < count; }

    // A hidden section measures 0 in the header, so its size comes from `kept`, or from the
    // default when there is none. Rows pass null and report the default height while hidden. An
    // index outside the grid gives 0.
    int twips(int i, const QHash<int, int>* kept) const
    {
        if (!has(i)) return 0;
        int px = header->sectionSize(i);
        if (header->isSectionHidden(i))
            px = kept ? kept->value(i, header->defaultSectionSize()) : header->defaultSectionSize();
        return px * twipsPerPixel;
    }

    // With 15 twips to a pixel, 100 twips give (100 + 7) / 15 = 7 pixels. Negative sizes become 0.
    // For a hidden column only the kept width changes, and it takes effect when the column is
    // shown.
    void setTwips(int i, int twips, QHash<int, int>* kept) const
    {
        if (!has(i)) return;
        // To the nearest pixel, so that a size grown and shrunk by the same twips comes back.
        const int px = std::max(0, (twips + twipsPerPixel / 2) / twipsPerPixel);
        if (kept && header->isSectionHidden(i))
            (*kept)[i] = px;
        else
            header->resizeSection(i, px);
    }

    void setHidden(int i, bool hidden, QHash<int, int>* kept) const
    {
        // Hiding a hidden column again would store its size of 0 as the width to keep, so calls
        // that change nothing stop here.
        if (!has(i) || hidden == header->isSectionHidden(i)) return;
        // The size has to be read before hiding, since the header reports 0 afterwards.
        if (hidden && kept) (*kept)[i] = header->sectionSize(i);
        header->setSectionHidden(i, hidden);
        // The kept width goes back only after the column is shown, and its entry is removed.
        if (!hidden && kept) header->resizeSection(i, kept->take(i));
    }
};

Sections columnsOf(const FlexGrid& g) { return {g.horizontalHeader(), g.Cols(), TwipsPerPixelX()}; }
Sections rowsOf(const FlexGrid& g) { return {g.verticalHeader(), g.Rows(), TwipsPerPixelY()}; }

}  // namespace

int FlexGrid::ColWidth(int col) const { return columnsOf(*this).twips(col, &hiddenWidths_); }
void FlexGrid::SetColWidth(int col, int twips) { columnsOf(*this).setTwips(col, twips, &hiddenWidths_); }
int FlexGrid::RowHeight(int row) const { return rowsOf(*this).twips(row, nullptr); }
void FlexGrid::SetRowHeight(int row, int twips) { rowsOf(*this).setTwips(row, twips, nullptr); }

void FlexGrid::SetRowHeightMin(int twips)
{
    rowHeightMin_ = std::max(0, twips);
    const int px = TwipsToPixelsY(rowHeightMin_);
    // The header's own minimum is only lowered, so that it does not stand in the way of a smaller
    // height.
    verticalHeader()->setMinimumSectionSize(std::min(px, verticalHeader()->minimumSectionSize()));
    // Raises the default height if needed; a larger one stays.
    if (verticalHeader()->defaultSectionSize() < px) verticalHeader()->setDefaultSectionSize(px);
}

bool FlexGrid::ColHidden(int col) const { return isColumnHidden(col); }
void FlexGrid::SetColHidden(int col, bool hidden) { columnsOf(*this).setHidden(col, hidden, &hiddenWidths_); }
bool FlexGrid::RowHidden(int row) const { return isRowHidden(row); }
void FlexGrid::SetRowHidden(int row, bool hidden) { rowsOf(*this).setHidden(row, hidden, nullptr); }

void FlexGrid::SetRowsHidden(const std::vector<int>& rows, bool hidden)
{
    // The header lays its sections out again after every single change: with
    // updates off and the header's own signals blocked it does that once.
    QHeaderView* vh = verticalHeader();
    // The earlier state is put back at the end, so a caller who had already turned updates off
    // keeps them off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    {
        const QSignalBlocker block(vh);
        for (int r : rows)
            if (r >= 0 && r < Rows() && vh->isSectionHidden(r) != hidden) vh->setSectionHidden(r, hidden);
    }
    setUpdatesEnabled(updates);
    // The blocked header told the view nothing, so scroll bars and positions have to be worked out
    // here.
    updateGeometries();
    viewport()->update();
}

int FlexGrid::Width() const { return PixelsToTwipsX(width()); }

// -1 when there is no current cell.
int FlexGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
void FlexGrid::SetRow(int row)
{
    // The column stays; without a current cell it is the first scrolling one.
    const int col = Col() >= 0 ? Col() : FixedCols();
    if (row < 0 || row >= Rows() || col >= Cols()) return;
    // currentChanged then starts a new selection at this cell.
    setCurrentIndex(model_->index(row, col));
}
int FlexGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
void FlexGrid::SetCol(int col)
{
    const int row = Row() >= 0 ? Row() : FixedRows();
    if (col < 0 || col >= Cols() || row >= Rows()) return;
    setCurrentIndex(model_->index(row, col));
}

// Moves only the end of the selection; the current cell stays as its other corner. A missing
// column end is taken from the current cell.
void FlexGrid::SetRowSel(int row)
{
    if (row >= 0 && row < Rows()) SetSelEnd(row, colSel_ < 0 ? Col() : colSel_);
}

void FlexGrid::SetColSel(int col)
{
    if (col >= 0 && col < Cols()) SetSelEnd(rowSel_ < 0 ? Row() : rowSel_, col);
}

// Makes (row, col) current and selects to (rowSel, colSel). A start outside the grid is ignored; a
// negative end means the start itself, and an end too large is cut to the last row or column.
// Select(2, 1, -1, -1) therefore selects one cell.
void FlexGrid::Select(int row, int col, int rowSel, int colSel)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
    if (Row() != row || Col() != col) {
        // Keeps currentChanged from sending AfterSelChange for the half-finished selection;
        // SetSelEnd below sends it once.
        settingCurrent_ = true;
        setCurrentIndex(model_->index(row, col));
        settingCurrent_ = false;
        if (Row() != row || Col() != col) {
            // A fixed cell cannot be current in the view; keep it as the grid's own.
            selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::NoUpdate);
        }
    }
    SetSelEnd(rowSel < 0 ? row : std::min(rowSel, Rows() - 1), colSel < 0 ? col : std::min(colSel, Cols() - 1));
}

void FlexGrid::SetSelEnd(int rowSel, int colSel)
{
    // With selection turned off, the end is tied to the current cell, so the range is never larger
    // than one cell, row or column.
    if (!allowSelection_) {
        rowSel = Row();
        colSel = Col();
    }
    // By row, the end is the last column by definition; mouseMoveEvent counts on that when it
    // compares only rows.
    if (selectionMode_ == flexSelectionByRow && Cols() > 0) colSel = Cols() - 1;
    const int oldRow = rowSel_, oldCol = colSel_;
    rowSel_ = rowSel;
    colSel_ = colSel;
    applySelection();
    // Sent on each call, even when the end has not moved.
    emit AfterSelChange(oldRow, oldCol, rowSel_, colSel_);
}

// Puts the rectangle between the current cell and the selection's end into Qt's selection model,
// which the delegate's selected state comes from. Either corner may be the upper one. Whole rows
// or columns are taken in those modes.
void FlexGrid::applySelection()
{
    const int r0 = Row(), c0 = Col();
    if (r0 < 0 || c0 < 0 || rowSel_ < 0 || colSel_ < 0) return;
    int r1 = std::min(r0, rowSel_), r2 = std::max(r0, rowSel_);
    int c1 = std::min(c0, colSel_), c2 = std::max(c0, colSel_);
    if (selectionMode_ == flexSelectionByRow) {
        c1 = 0;
        c2 = Cols() - 1;
    } else if (selectionMode_ == flexSelectionByColumn) {
        r1 = 0;
        r2 = Rows() - 1;
    }
    selectionModel()->select(QItemSelection(model_->index(r1, c1), model_->index(r2, c2)),
                             QItemSelectionModel::ClearAndSelect);
}

// 0 when no row lies at that height, as in an empty grid.
int FlexGrid::TopRow() const
{
    // The first scrolling row in view (below the rows drawn in place).
    const int ph = pinnedHeight();
    int r = rowAt(ph);
    if (r >= 0 && r < pinnedRows()) r = pinnedRows();
    if (ph == 0 && r < 0) r = rowAt(0);
    return r < 0 ? 0 : r;
}

void FlexGrid::SetTopRow(int row)
{
    if (row < 0 || row >= Rows()) return;
    // Pinned rows cannot be scrolled to the top, so asking for one scrolls back to the start.
    if (row < pinnedRows()) {
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        return;
    }
    const int col = std::max(0, columnAt(0));
    scrollTo(model_->index(row, col), QAbstractItemView::PositionAtTop);
}

int FlexGrid::CellLeft() const
{
    const QRect r = visualRect(currentIndex());
    // Measured from the grid's own edge, not the viewport's, so the viewport's position is added.
    return PixelsToTwipsX(r.left() + viewport()->x());
}
int FlexGrid::CellTop() const
{
    const QRect r = visualRect(currentIndex());
    return PixelsToTwipsY(r.top() + viewport()->y());
}
int FlexGrid::CellWidth() const { return PixelsToTwipsX(visualRect(currentIndex()).width()); }
int FlexGrid::CellHeight() const { return PixelsToTwipsY(visualRect(currentIndex()).height()); }

// Applies one setting to a block. The corners may come in either order, and the part outside the
// grid is left out.
void FlexGrid::SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value)
{
    if (row2 < row1) std::swap(row1, row2);
    if (col2 < col1) std::swap(col1, col2);
    row1 = std::max(0, row1);
    col1 = std::max(0, col1);
    row2 = std::min(row2, Rows() - 1);
    col2 = std::min(col2, Cols() - 1);
    // The earlier state is put back after the loop, so a block written while drawing was already
    // off stays silent.
    const bool redraw = model_->redraw;
    model_->redraw = false;  // one change signal for the block
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            if (setting == flexcpText) {
                model_->SetText(r, c, value.toString());
                continue;
            }
            FlexGridModel::Style* s = model_->EditStyle(r, c);
            if (!s) continue;
            switch (setting) {
            // A null value takes the cell's own alignment away, so that the column's counts again.
            case flexcpAlignment: s->alignment = value.isNull() ? -1 : value.toInt(); break;
            case flexcpPicture: s->picture = value.value<QPixmap>(); break;
            case flexcpPictureAlignment: s->pictureAlignment = value.toInt(); break;
            case flexcpBackColor: s->back = value.toUInt(); s->hasBack = true; break;
            case flexcpForeColor: s->fore = value.toUInt(); s->hasFore = true; break;
            case flexcpFontName: s->fontName = value.toString(); break;
            case flexcpFontSize: s->fontSize = value.toDouble(); break;
            case flexcpFontBold: s->bold = value.toBool(); break;
            case flexcpFontItalic: s->italic = value.toBool(); break;
            case flexcpFontUnderline: s->underline = value.toBool(); break;
            case flexcpData: s->data = value; break;
            default: break;
            }
        }
    model_->redraw = redraw;
    // flexcpData is not drawn, so it needs no repaint.
    if (setting != flexcpData) model_->Changed(row1, col1, row2, col2);
}

// Reads one setting of a cell without making a style for it. Outside the grid the answer is an
// empty value.
QVariant FlexGrid::Cell(int setting, int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return {};
    if (setting == flexcpText || setting == flexcpTextDisplay) return model_->Text(row, col);
    const FlexGridModel::Style* s = model_->StyleOf(row, col);
    // A cell without a style reads as this default one, so the cases below need no check for null.
    static const FlexGridModel::Style none;
    if (!s) s = &none;
    switch (setting) {
    // Alignment, font name and font size fall back to those of the column or grid; the colours
    // give 0 when not set.
    case flexcpAlignment: return s->alignment < 0 ? ColAlignment(col) : s->alignment;
    case flexcpPicture: return s->picture.isNull() ? QVariant() : QVariant(s->picture);
    case flexcpPictureAlignment: return s->pictureAlignment;
    case flexcpBackColor: return s->hasBack ? s->back : 0u;
    case flexcpForeColor: return s->hasFore ? s->fore : 0u;
    case flexcpFontName: return s->fontName.isEmpty() ? FontName() : s->fontName;
    case flexcpFontSize: return s->fontSize > 0 ? s->fontSize : FontSize();
    case flexcpFontBold: return s->bold;
    case flexcpFontItalic: return s->italic;
    case flexcpFontUnderline: return s->underline;
    case flexcpData: return s->data;
    default: return {};
    }
}

bool FlexGrid::CellFontBold(int row, int col) const { return model_->Bold(row, col); }

void FlexGrid::SetRedraw(bool on)
{
    if (model_->redraw == on) return;
    model_->redraw = on;
    if (on) {
        // Changes made while drawing was off sent no signals, so the whole grid is signalled once.
        model_->Refresh();
        markSpansDirty();
    }
}

// Rows are joined by CR and columns by TAB, with neither at the end: two by two cells give a TAB b
// CR c TAB d.
QString FlexGrid::Clip() const
{
    const int r0 = Row(), c0 = Col();
    if (r0 < 0 || c0 < 0) return {};
    // Without a selection end this is the current row alone.
    const int r1 = std::min(r0, rowSel_ < 0 ? r0 : rowSel_), r2 = std::max(r0, rowSel_);
    const int c1 = std::min(c0, colSel_ < 0 ? c0 : colSel_), c2 = std::max(c0, colSel_);
    QString out;
    for (int r = r1; r <= r2; ++r) {
        if (r > r1) out += u'\r';
        for (int c = c1; c <= c2; ++c) {
            if (c > c1) out += u'\t';
            out += model_->Text(r, c);
        }
    }
    return out;
}

// Fills the selection from its upper left cell and never writes outside it. Where the text has
// fewer rows or columns, the remaining cells keep their texts. An empty text empties the first
// cell.
void FlexGrid::SetClip(const QString& text)
{
    const int r0 = Row(), c0 = Col();
    if (r0 < 0 || c0 < 0) return;
    const int r1 = std::min(r0, rowSel_ < 0 ? r0 : rowSel_), r2 = std::max(r0, rowSel_);
    const int c1 = std::min(c0, colSel_ < 0 ? c0 : colSel_), c2 = std::max(c0, colSel_);
    // Walks the text once and stops at the selection's last row, so a huge
    // text costs no more than the part that fits.
    int r = r1, c = c1;
    qsizetype start = 0;
    const bool redraw = model_->redraw;
    model_->redraw = false;
    // Runs one step past the text, so that the last piece is stored although no separator follows
    // it.
    for (qsizetype i = 0; i <= text.size() && r <= r2; ++i) {
        const bool end = i == text.size();
        const QChar ch = end ? QChar() : text[i];
        if (!end && ch != u'\t' && ch != u'\r' && ch != u'\n') continue;
        // Pieces beyond the selection's last column are skipped, but still walked over to reach
        // the next row.
        if (c <= c2) model_->SetText(r, c, text.mid(start, i - start));
        // A row ends at CR LF, LF or CR alike.
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
        if (end) break;
        if (ch == u'\t') {
            ++c;
        } else {
            ++r;
            c = c1;
        }
    }
    model_->redraw = redraw;
    // Covers the whole selection in one signal, which stays silent if drawing was off before the
    // call.
    model_->Changed(r1, c1, r2, c2);
}

// The cells "5", "abc" and an empty one give sum 5, count 2 and average 5: the count takes each
// filled cell, the other functions only numbers. Corners may come in either order. Without numbers
// the result is 0.
double FlexGrid::Aggregate(int function, int row1, int col1, int row2, int col2) const
{
    if (row2 < row1) std::swap(row1, row2);
    if (col2 < col1) std::swap(col1, col2);
    row1 = std::max(0, row1);
    col1 = std::max(0, col1);
    row2 = std::min(row2, Rows() - 1);
    col2 = std::min(col2, Cols() - 1);
    double sum = 0, mx = 0, mn = 0;
    long numbers = 0, filled = 0;
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            const QString t = model_->Text(r, c);
            if (t.isEmpty()) continue;
            ++filled;
            double v = 0;
            if (!CellNumber(t, &v)) continue;
            // The first number starts both extremes, so a block with only negative numbers does
            // not report 0 as its largest.
            if (numbers == 0 || v > mx) mx = v;
            if (numbers == 0 || v < mn) mn = v;
            sum += v;
            ++numbers;
        }
    switch (function) {
    case flexSTSum: return sum;
    case flexSTCount: return double(filled);
    case flexSTAverage: return numbers ? sum / double(numbers) : 0.0;
    case flexSTMax: return mx;
    case flexSTMin: return mn;
    default: return 0.0;
    }
}

void FlexGrid::SetMergeCells(int setting)
{
    mergeCells_ = setting;
    markSpansDirty();
}

void FlexGrid::SetMergeRow(int row, bool on)
{
    model_->SetMergeRow(row, on);
    markSpansDirty();
}

// The column need not exist yet; its number is simply remembered.
void FlexGrid::SetMergeCol(int col, bool on)
{
    if (col < 0) return;
    if (on) mergeCols_.insert(col);
    else mergeCols_.remove(col);
    markSpansDirty();
}

// Finds the block of equal texts around a cell: first across the row, then down over the same
// columns. Each cell of a block gives the same range, so its upper left cell is recognised by
// giving itself as the start. A cell that does not merge gives a range of one cell.
CellRange FlexGrid::GetMergedRange(int row, int col) const
{
    CellRange range{row, col, row, col};
    if (mergeCells_ == flexMergeNever || row < 0 || row >= Rows() || col < 0 || col >= Cols()) return range;
    const QString text = model_->Text(row, col);
    // Empty cells do not merge, so blank areas keep their grid lines.
    if (text.isEmpty()) return range;
    auto mergeable = [&](int r, int c) {
        return mergeCells_ != flexMergeFixedOnly || r < FixedRows() || c < FixedCols();
    };
    // With flexMergeFixedOnly, only cells in fixed rows or columns take part.
    if (!mergeable(row, col)) return range;
    // Across: equal texts in a row that merges.
    auto across = [&](int r, int& c1, int& c2) {
        c1 = c2 = col;
        if (!model_->MergeRow(r)) return;
        while (c1 > 0 && model_->Text(r, c1 - 1) == text && mergeable(r, c1 - 1)) --c1;
        while (c2 + 1 < Cols() && model_->Text(r, c2 + 1) == text && mergeable(r, c2 + 1)) ++c2;
    };
    across(row, range.col1, range.col2);
    // Down: rows whose cells over the same columns hold the same text and span
    // the same columns, when all those columns merge.
    for (int c = range.col1; c <= range.col2; ++c)
        if (!mergeCols_.contains(c)) return range;
    // Comparing the columns keeps the block a rectangle. With A A B above A A A, the upper run
    // covers columns 0 to 1 and the lower one 0 to 2, so the two rows stay apart.
    auto sameBlock = [&](int r) {
        if (model_->Text(r, col) != text || !mergeable(r, col)) return false;
        int a = 0, b = 0;
        across(r, a, b);
        return a == range.col1 && b == range.col2;
    };
    while (range.row1 > 0 && sameBlock(range.row1 - 1)) --range.row1;
    while (range.row2 + 1 < Rows() && sameBlock(range.row2 + 1)) ++range.row2;
    return range;
}

// Only notes that the spans are out of date. Many changes in a row cost a single rebuild, done by
// paintEvent.
void FlexGrid::markSpansDirty()
{
    if (spansDirty_) return;
    spansDirty_ = true;
    viewport()->update();
}

// Turns the merged blocks into spans of the view. All old spans go first, as texts, flags and
// sizes may have changed since.
void FlexGrid::rebuildSpans()
{
    spansDirty_ = false;
    clearSpans();
    if (mergeCells_ == flexMergeNever) return;
    // Without a merging row or column the walk over all cells is spared.
    if (!model_->AnyMergeRow() && mergeCols_.isEmpty()) return;
    for (int r = 0; r < Rows(); ++r) {
        const bool rowMerges = model_->MergeRow(r);
        for (int c = 0; c < Cols(); ++c) {
            if (!rowMerges && !mergeCols_.contains(c)) continue;
            const CellRange m = GetMergedRange(r, c);
            // Only the upper left cell lays out the span; other cells of the block, also in later
            // rows, find a different start and set nothing.
            if (m.row1 == r && m.col1 == c && (m.row2 > r || m.col2 > c))
                setSpan(r, c, m.row2 - r + 1, m.col2 - c + 1);
            // Jumps to the end of a block that starts in this row: for columns 0 to 2, c becomes 2
            // and the loop goes on at 3.
            c = std::max(c, m.row1 == r ? m.col2 : c);
        }
    }
}

void FlexGrid::SetEditable(int setting)
{
    editable_ = setting;
    // flexEDKbd opens the editor by the edit key or by typing; settings beyond it add the double
    // click.
    setEditTriggers(setting == flexEDNone  ? QAbstractItemView::NoEditTriggers
                    : setting == flexEDKbd ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                           : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                                 QAbstractItemView::DoubleClicked);
}

// The gate for opening the editor, whether by key, mouse or EditCell. Fixed cells and calls during
// an edit go straight to Qt, without BeforeEdit.
bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || index.row() < FixedRows() || index.column() < FixedCols() ||
        state() == QAbstractItemView::EditingState)
        return QTableView::edit(index, trigger, event);
    // Programmatic opening (EditCell) is always allowed; the user's only by Editable.
    const bool programmatic = forceEdit_ || trigger == QAbstractItemView::AllEditTriggers;
    if (!programmatic && (editable_ == flexEDNone || !(editTriggers() & trigger))) return false;
    // A BeforeEdit handler may set this to keep the editor closed.
    bool cancel = false;
    emit BeforeEdit(index.row(), index.column(), cancel);
    if (cancel) return false;
    // AllEditTriggers makes Qt open the editor whatever triggers are set, so EditCell works on a
    // grid the user cannot edit.
    return QTableView::edit(index, programmatic ? QAbstractItemView::AllEditTriggers : trigger, event);
}

// Opens the editor on the current cell and does nothing without one. BeforeEdit can still refuse.
void FlexGrid::EditCell()
{
    const QModelIndex idx = currentIndex();
    if (!idx.isValid()) return;
    forceEdit_ = true;
    edit(idx, QAbstractItemView::AllEditTriggers, nullptr);
    forceEdit_ = false;
}

// Null unless an editor is open. Only direct children of the viewport are searched, for the name
// given in createEditor.
QLineEdit* FlexGrid::editor() const
{
    if (state() != QAbstractItemView::EditingState) return nullptr;
    return viewport()->findChild<QLineEdit*>(QStringLiteral("txtCellEditor"), Qt::FindDirectChildrenOnly);
}

bool FlexGrid::IsEditing() const { return editor() != nullptr; }
QString FlexGrid::EditText() const { return editor() ? editor()->text() : QString(); }

int FlexGrid::EditSelStart() const
{
    QLineEdit* e = editor();
    if (!e) return 0;
    // Without selected text, the start is where the cursor stands.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void FlexGrid::SetEditSelStart(int start)
{
    // Kept even when no editor is open.
    editSelStart_ = std::max(0, start);
    if (QLineEdit* e = editor()) {
        e->deselect();
        e->setCursorPosition(editSelStart_);
    }
}

int FlexGrid::EditSelLength() const
{
    QLineEdit* e = editor();
    return e ? int(e->selectedText().size()) : 0;
}

void FlexGrid::SetEditSelLength(int length)
{
    // Selects from the present start, so the start has to be set before the length.
    if (QLineEdit* e = editor()) e->setSelection(EditSelStart(), std::max(0, length));
}

void FlexGrid::SetBackColor(uint32_t ole)
{
    backColor_ = ole;
    // The delegate reads backColor_ when painting; this call serves for its repaint.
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
void FlexGrid::SetBackColorBkg(uint32_t ole)
{
    backColorBkg_ = ole;
    updatePalette();
}
void FlexGrid::SetGridColor(uint32_t ole)
{
    gridColor_ = ole;
    viewport()->update();
}
void FlexGrid::SetGridColorFixed(uint32_t ole)
{
    gridColorFixed_ = ole;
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
    // The default height follows the font, with 6 pixels added to the text height, but not below
    // the smallest row height that was set.
    verticalHeader()->setDefaultSectionSize(std::max(QFontMetrics(f).height() + 6, TwipsToPixelsY(rowHeightMin_)));
}

// The room a cell needs beside its text: 6 pixels for the padding, and 18 in a fixed row when the
// sort mark can appear there.
int FlexGrid::TextMargin(int row) const
{
    const bool mark = row >= 0 && row < model_->fixedRows && (explorerBar_ & 4);
    return 2 * kCellPadding + (mark ? kSortMarkRoom : 0);
}

// Fits each column to its widest text, bold cells measured in bold. A text 50 pixels wide in a
// header cell with the sort mark gives 50 + 18 + 4 = 72. Rows are set back to the default height
// as well, which undoes heights set one by one.
void FlexGrid::AutoSize(int col1, int col2)
{
    if (col2 < col1) std::swap(col1, col2);
    col1 = std::max(0, col1);
    col2 = std::min(col2, Cols() - 1);
    const QFontMetrics fm(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fmBold(bold);
    for (int c = col1; c <= col2; ++c) {
        int widest = 0;
        for (int r = 0; r < Rows(); ++r) {
            const QString t = model_->Text(r, c);
            if (t.isEmpty()) continue;
            const FlexGridModel::Style* s = model_->StyleOf(r, c);
            int w = (s && s->bold ? fmBold : fm).horizontalAdvance(t) + TextMargin(r);
            if (s && !s->picture.isNull()) w += s->picture.deviceIndependentSize().toSize().width() + 2;
            widest = std::max(widest, w);
        }
        const int px = widest + 4;
        // Resizing a hidden column would not last, so the width is kept for when it is shown.
        if (isColumnHidden(c)) hiddenWidths_[c] = px;
        else horizontalHeader()->resizeSection(c, px);
    }
    // Rows follow the font too.
    verticalHeader()->setDefaultSectionSize(std::max(fm.height() + 6, TwipsToPixelsY(rowHeightMin_)));
    // Hidden rows and rows of height 0 are left out, so they do not appear again.
    for (int r = 0; r < Rows(); ++r)
        if (!isRowHidden(r) && verticalHeader()->sectionSize(r) > 0)
            verticalHeader()->resizeSection(r, verticalHeader()->defaultSectionSize());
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

// Changes how later selections spread to whole rows or columns; the present one is not laid out
// again here.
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
    // The limit to one cell is kept in SetSelEnd, not by the view's selection mode.
    allowSelection_ = v;
    // The grid draws the selection itself (applySelection); the view only keeps it.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void FlexGrid::Sort(int col, Qt::SortOrder order)
{
    model_->SortRows(col, order);
    viewport()->update();
}

// The palette's Base colours the area beyond the cells; the cells themselves are filled by the
// delegate. The final update also repaints for colours that are not in the palette.
void FlexGrid::updatePalette()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, OleColor(backColorBkg_));
    pal.setColor(QPalette::Text, OleColor(foreColor_));
    setPalette(pal);
    viewport()->update();
}

// The column whose right edge lies under the mouse, or -1. Only fixed rows have such edges, and
// only while resizing of columns is allowed.
int FlexGrid::columnEdgeAt(const QPoint& pos) const
{
    if (!(allowUserResizing_ & flexResizeColumns)) return -1;
    const QModelIndex idx = indexAt(pos);
    if (!idx.isValid() || idx.row() >= model_->fixedRows) return -1;
    const QRect r = visualRect(idx);
    // The last 4 pixels of a header cell count as its edge: for a cell from 100 to 163 that is
    // from 160 on. In a merged header the edge belongs to the last column of the span.
    if (pos.x() >= r.right() - 3) return idx.column() + columnSpan(idx.row(), idx.column()) - 1;
    // The first 3 pixels belong to the column before. Hidden columns are passed over, so the one
    // that changes is the one seen at the left.
    if (pos.x() <= r.left() + 2 && idx.column() > 0) {
        for (int c = idx.column() - 1; c >= 0; --c)
            if (!isColumnHidden(c)) return c;
    }
    return -1;
}

// Only the last 3 pixels of a cell in the fixed columns count. Unlike with columns, the top of the
// next row does not.
int FlexGrid::rowEdgeAt(const QPoint& pos) const
{
    if (!(allowUserResizing_ & flexResizeRows)) return -1;
    const QModelIndex idx = indexAt(pos);
    if (!idx.isValid() || idx.column() >= model_->fixedCols) return -1;
    const QRect r = visualRect(idx);
    if (pos.y() >= r.bottom() - 2) return idx.row();
    return -1;
}

// Notes the row and column under the mouse, or -1 beyond the cells. Unlike indexAt it does not go
// to the first cell of a merged block.
void FlexGrid::trackMouse(const QPoint& pos)
{
    mouseRow_ = pos.y() < pinnedHeight() ? pinnedRowAt(pos.y()) : rowAt(pos.y());
    mouseCol_ = pos.x() < pinnedWidth() ? pinnedColAt(pos.x()) : columnAt(pos.x());
}

namespace {
// The keys add up, so Shift with Ctrl gives 3.
int shiftState(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
int buttonCode(Qt::MouseButton b) { return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0; }
}  // namespace

// Handles the press in a fixed order: the host's MouseDown, resizing at an edge, fixed rows, fixed
// columns, then normal cells. Qt gets the event only to close an open editor, since its own
// handling would select in its own way.
void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    // Can be set while MouseDown is being sent, to end the press there. It is cleared before and
    // after, so it holds for one press only.
    pressSkipped_ = false;
    emit MouseDown(buttonCode(event->button()), shiftState(event->modifiers()), PixelsToTwipsX(pos.x()),
                   PixelsToTwipsY(pos.y()));
    if (pressSkipped_) {
        pressSkipped_ = false;
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        // Other buttons leave the current cell where it is; the host decides.
        return;
    }
    // Edges are tested before cells, so that grabbing one in the header does not sort the column.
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
    // A press beyond the cells still counts as a click but leaves the selection alone.
    if (!idx.isValid()) {
        emit Click();
        return;
    }
    if (state() == QAbstractItemView::EditingState) QTableView::mousePressEvent(event);  // closes the editor
    if (idx.row() < model_->fixedRows) {
        // A click on a header cell sorts by its column when the explorer bar allows it.
        if ((explorerBar_ & flexExSort) && idx.column() >= model_->fixedCols) {
            // A second press on the same header turns ascending into descending; any other case
            // starts with ascending.
            const Qt::SortOrder order = (model_->sortColumn == idx.column() && model_->sortOrder == Qt::AscendingOrder)
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder;
            Sort(idx.column(), order);
        } else if (allowBigSelection_ && allowSelection_ && idx.column() >= model_->fixedCols && Rows() > FixedRows()) {
            // Starts below the fixed rows and takes the rest of the column.
            Select(FixedRows(), idx.column(), Rows() - 1, idx.column());
        }
        emit Click();
        return;
    }
    if (idx.column() < model_->fixedCols) {
        if (allowBigSelection_ && allowSelection_ && Cols() > FixedCols())
            Select(idx.row(), FixedCols(), idx.row(), Cols() - 1);
        emit Click();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Shift keeps the current cell and moves only the end; a plain press starts again.
    if ((event->modifiers() & Qt::ShiftModifier) && allowSelection_ && currentIndex().isValid()) {
        SetSelEnd(idx.row(), idx.column());
    } else {
        Select(idx.row(), idx.column());
    }
    // Set after the selection is placed, because currentChanged does not start a new selection
    // while this is on.
    selecting_ = true;
    emit Click();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    if (resizingCol_ >= 0) {
        // Measured from where the press began, not from the last move, so rounding does not add
        // up. A column can shrink to 0, a row only to 1.
        setColumnWidth(resizingCol_, std::max(0, pressSize_ + pos.x() - pressPos_));
        return;
    }
    if (resizingRow_ >= 0) {
        setRowHeight(resizingRow_, std::max(1, pressSize_ + pos.y() - pressPos_));
        return;
    }
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        const QModelIndex idx = indexAt(pos);
        // The end moves only when another cell is reached, so AfterSelChange is not sent for each
        // pixel. By row, a change of column does not count, as colSel_ is the last column anyway.
        // Fixed cells are not dragged into.
        if (idx.isValid() && idx.row() >= FixedRows() && idx.column() >= FixedCols() &&
            (idx.row() != rowSel_ || (selectionMode_ != flexSelectionByRow && idx.column() != colSel_)))
            SetSelEnd(idx.row(), idx.column());
        return;
    }
    if (columnEdgeAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (rowEdgeAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitVCursor);
    else
        viewport()->unsetCursor();
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Ends a drag and a resize alike; the sizes were already applied during the move.
    selecting_ = false;
    resizingCol_ = resizingRow_ = -1;
    event->accept();
}

void FlexGrid::leaveEvent(QEvent* event)
{
    mouseRow_ = mouseCol_ = -1;
    QTableView::leaveEvent(event);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    trackMouse(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        const QModelIndex idx = indexAt(event->position().toPoint());
        // edit() checks Editable and sends BeforeEdit, as for any other way of opening.
        if (idx.isValid() && editable_ == flexEDKbdMouse) edit(idx, QAbstractItemView::DoubleClicked, event);
    }
    // Sent for each button and place, whether or not an editor was opened.
    emit DblClick();
}

// Offers the key to the host first, as KeyDown and then KeyPress, and handles it afterwards. A
// handler that sets the code to 0 ends the key there.
void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    int shift = shiftState(event->modifiers());
    emit KeyDown(key, shift);
    if (key == 0) return;
    const QString text = event->text();
    // KeyPress is sent only for single characters from 32 to 127 and, below, for the Enter keys as
    // 13.
    if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 0x7F + 1) {
        int ascii = text[0].unicode();
        emit KeyPress(ascii);
        if (ascii == 0) return;
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        int ascii = 13;
        emit KeyPress(ascii);
        if (ascii == 0) return;
    }
    // With Shift the current cell stays as the anchor, and only the end of the selection moves.
    const bool extend = (event->modifiers() & Qt::ShiftModifier) && allowSelection_ && currentIndex().isValid();
    if (extend && rowSel_ >= 0 && colSel_ >= 0) {
        int r = rowSel_, c = colSel_;
        // A page is the number of rows of default height that fit into the view, and at least 1.
        const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        // Goes on past hidden rows or columns: from row 4 with 5 and 6 hidden, Down reaches 7.
        // When only hidden ones are left up to the limit, the place stays as it is.
        auto step = [&](int& v, int d, int lo, int hi, bool rows) {
            int n = v + d;
            while (n >= lo && n <= hi && (rows ? isRowHidden(n) : isColumnHidden(n))) n += d > 0 ? 1 : -1;
            if (n >= lo && n <= hi) v = n;
        };
        switch (key) {
        case Qt::Key_Up: step(r, -1, FixedRows(), Rows() - 1, true); break;
        case Qt::Key_Down: step(r, 1, FixedRows(), Rows() - 1, true); break;
        case Qt::Key_Left: step(c, -1, FixedCols(), Cols() - 1, false); break;
        case Qt::Key_Right: step(c, 1, FixedCols(), Cols() - 1, false); break;
        case Qt::Key_PageUp: r = std::max(FixedRows(), r - page); break;
        case Qt::Key_PageDown: r = std::min(Rows() - 1, r + page); break;
        case Qt::Key_Home: r = FixedRows(); break;
        case Qt::Key_End: r = Rows() - 1; break;
        default: QTableView::keyPressEvent(event); return;
        }
        SetSelEnd(r, c);
        // Follows the moving end, not the current cell.
        scrollTo(model_->index(r, c));
        return;
    }
    QTableView::keyPressEvent(event);
    // A key that leaves the cell where it was still brings it into view.
    switch (key) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_PageUp:
    case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Tab: case Qt::Key_Backtab:
        if (currentIndex().isValid() && state() != QAbstractItemView::EditingState) scrollTo(currentIndex());
        break;
    default: break;
    }
}

// Lets Qt work out the move, then corrects a target among the fixed cells. If every row or column
// beyond them is hidden, the cursor stays where it is.
QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!next.isValid()) return next;
    // Page Up, Home and the like stop at the first scrolling row and column:
    // the fixed cells are headers, not places for the cursor.
    auto firstShown = [](int from, int count, auto hidden) {
        for (int i = from; i < count; ++i)
            if (!hidden(i)) return i;
        return -1;
    };
    int r = next.row(), c = next.column();
    if (r < FixedRows()) r = firstShown(FixedRows(), Rows(), [this](int i) { return isRowHidden(i); });
    if (c < FixedCols()) c = firstShown(FixedCols(), Cols(), [this](int i) { return isColumnHidden(i); });
    if (r < 0 || c < 0) return currentIndex();
    return model_->index(r, c);
}

QItemSelectionModel::SelectionFlags FlexGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    // Qt asks for no change here, and that is passed on unaltered.
    if (flags == QItemSelectionModel::NoUpdate) return flags;
    // Shift and Ctrl neither extend nor toggle: a move starts a new selection,
    // which Shift with the arrows (when selection is allowed) then extends.
    return QItemSelectionModel::ClearAndSelect | (flags & (QItemSelectionModel::Rows | QItemSelectionModel::Columns));
}

void FlexGrid::selectAll()
{
    // Needs at least one cell outside the fixed ones; these are never part of the selection made
    // here.
    if (!allowSelection_ || Rows() <= FixedRows() || Cols() <= FixedCols()) return;
    Select(FixedRows(), FixedCols(), Rows() - 1, Cols() - 1);
}

void FlexGrid::paintEvent(QPaintEvent* event)
{
    // Before Qt paints, since it draws and skips cells by the spans.
    if (spansDirty_) rebuildSpans();
    QTableView::paintEvent(event);
    const int pr = pinnedRows(), pc = pinnedCols();
    if (pr == 0 && pc == 0) return;
    // The rows and columns in place are painted over the scrolled cells:
    // only the cells in view, so a long grid costs no more than a short one.
    const int ph = pinnedHeight(), pw = pinnedWidth();
    const QRect vp = viewport()->rect();
    // rowAt gives -1 when the last row ends above the bottom edge; then all the remaining rows are
    // in view.
    const int lastRow = [&] { const int r = rowAt(vp.bottom()); return r < 0 ? Rows() - 1 : r; }();
    const int lastCol = [&] { const int c = columnAt(vp.right()); return c < 0 ? Cols() - 1 : c; }();
    // The first row showing below the band, but not one of the pinned rows, which the corner and
    // the top band draw.
    const int firstRow = std::max(pr, rowAt(ph) < 0 ? pr : rowAt(ph));
    const int firstCol = std::max(pc, columnAt(pw) < 0 ? pc : columnAt(pw));
    QPainter p(viewport());
    // The top band, the left band and the corner are three separate areas, so each scrolls along
    // one axis, the other or neither without painting over the rest.
    if (pr > 0 && ph > 0 && firstCol <= lastCol) paintPinned(p, QRect(pw, 0, vp.width() - pw, ph), 0, pr - 1, firstCol, lastCol);
    if (pc > 0 && pw > 0 && firstRow <= lastRow) paintPinned(p, QRect(0, ph, pw, vp.height() - ph), firstRow, lastRow, 0, pc - 1);
    if (pr > 0 && pc > 0 && ph > 0 && pw > 0) paintPinned(p, QRect(0, 0, pw, ph), 0, pr - 1, 0, pc - 1);
}

// Paints the given cells through the delegate into one band. The clip keeps half-scrolled cells
// from spilling into the next area.
void FlexGrid::paintPinned(QPainter& p, const QRect& area, int row1, int row2, int col1, int col2)
{
    p.save();
    p.setClipRect(area);
    // Wipes the scrolled cells that Qt has just painted below the band.
    p.fillRect(area, viewport()->palette().brush(viewport()->backgroundRole()));
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const QModelIndex current = currentIndex();
    QSet<quint64> done;  // a merged block is painted once
    const bool spans = mergeCells_ != flexMergeNever;
    for (int r = row1; r <= row2; ++r) {
        if (isRowHidden(r)) continue;
        for (int c = col1; c <= col2; ++c) {
            if (isColumnHidden(c)) continue;
            int r0 = r, c0 = c;
            if (spans) {
                const CellRange m = GetMergedRange(r, c);
                r0 = m.row1;
                c0 = m.col1;
                if (r0 != r || c0 != c) {
                    if (rowSpan(r0, c0) <= 1 && columnSpan(r0, c0) <= 1) r0 = r, c0 = c;  // not laid out as a span
                }
                // Row and column share one key of 64 bits, the row in the upper half, so no two
                // cells have the same key.
                if (done.contains(quint64(r0) << 32 | quint32(c0))) continue;
                done.insert(quint64(r0) << 32 | quint32(c0));
            }
            // A merged block is drawn as its first cell, even when that cell lies outside the rows
            // and columns asked for.
            const QModelIndex idx = model_->index(r0, c0);
            QStyleOptionViewItem opt = base;
            opt.rect = visualRect(idx);
            // A span from a scrolling cell into the row in place starts above it.
            if (r0 < pinnedRows() && r >= pinnedRows()) opt.rect.translate(0, -verticalHeader()->offset());
            // visualRect has taken the scrolling out because the block starts in a pinned column.
            // Reached through a scrolling column, it has to move with the scrolling again. The
            // line above does the same for rows.
            if (c0 < pinnedCols() && c >= pinnedCols()) opt.rect.translate(-horizontalHeader()->offset(), 0);
            if (!opt.rect.intersects(area)) continue;
            // The delegate is called directly here, so the states Qt would pass have to be set by
            // hand.
            opt.state |= QStyle::State_Enabled;
            if (selectionModel() && selectionModel()->isSelected(idx)) opt.state |= QStyle::State_Selected;
            if (idx == current && hasFocus()) opt.state |= QStyle::State_HasFocus;
            itemDelegate()->paint(&p, opt, idx);
        }
    }
    p.restore();
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The moved pixels include the cells in place: draw them all again.
    if (pinnedRows() > 0 || pinnedCols() > 0) viewport()->update();
}


void FlexGrid::keyboardSearch(const QString& search)
{
    // 0 no search; 1 from the top; 2 from the current row. Matches the start
    // of the current column's text, without regard to case.
    if (autoSearch_ == 0 || search.isEmpty() || Cols() == 0) return;
    // A fixed column is not searched; the first one after them takes its place.
    const int col = std::max(Col(), FixedCols());
    if (col >= Cols()) return;
    // From the current row means including it, so the cell stays if it still matches. The search
    // does not go back to the top after the last row.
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
    // Alignments are kept by column number, whether or not the column exists yet.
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

// Replaces the whole content with the records, below and beside the fixed cells. With one fixed
// row, one fixed column and three records of two fields, the grid becomes 4 rows by 3 columns. The
// texts of the fixed rows and columns are lost too, apart from the field names written again.
void FlexGrid::SetDataSource(const platform::db::Recordset& rs)
{
    const int fr = FixedRows(), fc = FixedCols();
    model_->SetSize(0, fc + rs.fieldCount());  // no old cell survives
    model_->SetSize(fr + int(rs.recordCount()), fc + rs.fieldCount());
    // The field names go into the last fixed row; without fixed rows they are not shown.
    if (fr > 0)
        for (int f = 0; f < rs.fieldCount(); ++f) model_->SetText(fr - 1, fc + f, rs.fieldName(f));
    int r = fr;
    for (const auto& row : rs.rows()) {
        for (int f = 0; f < int(row.size()); ++f) model_->SetText(r, fc + f, row[f].toString());
        ++r;
    }
    markSpansDirty();
}

// Comes after each move of the current cell, by key, mouse or program, and draws the selection
// together on it.
void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current == previous) return;
    // A new current cell starts a new selection.
    if (current.isValid() && !selecting_) {
        const int oldRow = rowSel_, oldCol = colSel_;
        rowSel_ = current.row();
        // By row, the end is the last column, as in SetSelEnd.
        colSel_ = selectionMode_ == flexSelectionByRow ? Cols() - 1 : current.column();
        applySelection();
        // While Select is at work it sends the signal itself, once the selection is complete.
        if (!settingCurrent_ && (oldRow != rowSel_ || oldCol != colSel_))
            emit AfterSelChange(oldRow, oldCol, rowSel_, colSel_);
    }
    // Sent for each move to another cell, including those made inside Select, before the new
    // selection end is set there.
    emit RowColChange();
}

}  // namespace platform::grid
