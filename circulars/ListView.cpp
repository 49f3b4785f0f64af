#include "circulars/ListView.h"

#include "platform/ui/Colors.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

namespace circulars {

ListView::ListView(QWidget* parent) : QWidget(parent)
{
    model_ = new QStandardItemModel(0, 0, this);
    report_ = new QTreeView(this);
    report_->setObjectName(QStringLiteral("ListView1Report"));
    report_->setModel(model_);
    report_->setRootIsDecorated(false);
    report_->setUniformRowHeights(true);
    report_->setItemsExpandable(false);
    report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    report_->setSelectionBehavior(QAbstractItemView::SelectRows);
    report_->setSelectionMode(QAbstractItemView::SingleSelection);
    report_->header()->setStretchLastSection(false);
    report_->header()->setSectionsMovable(false);

    icons_ = new QListView(this);
    icons_->setObjectName(QStringLiteral("ListView1Icons"));
    icons_->setModel(model_);
    icons_->setSelectionModel(report_->selectionModel());
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_->setSelectionMode(QAbstractItemView::SingleSelection);
    icons_->setUniformItemSizes(true);

    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(report_);
    stack_->addWidget(icons_);
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(icons_)}) {
        connect(v, &QAbstractItemView::doubleClicked, this, [this] { emit DblClick(); });
        v->installEventFilter(this);
    }
    setFocusProxy(report_);
}

bool ListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == report_ || watched == icons_)) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            emit KeyPress(13);
            return true;
        }
        const QString t = k->text();
        if (t.size() == 1 && t[0].unicode() >= 32) emit KeyPress(t[0].unicode());
    }
    return QWidget::eventFilter(watched, event);
}

void ListView::SetView(View view)
{
    view_ = view;
    if (view == lvwReport) {
        stack_->setCurrentWidget(report_);
        return;
    }
    if (view == lvwIcon) {
        icons_->setViewMode(QListView::IconMode);
        icons_->setIconSize(QSize(32, 32));
        icons_->setWordWrap(true);
        icons_->setGridSize(QSize(96, 72));
    } else {
        icons_->setViewMode(QListView::ListMode);
        icons_->setIconSize(QSize(16, 16));
        icons_->setWordWrap(false);
        icons_->setGridSize(QSize());
        icons_->setFlow(view == lvwList ? QListView::TopToBottom : QListView::LeftToRight);
        icons_->setWrapping(true);
    }
    icons_->setResizeMode(QListView::Adjust);
    stack_->setCurrentWidget(icons_);
}

bool ListView::HideColumnHeaders() const { return report_->isHeaderHidden(); }
void ListView::SetHideColumnHeaders(bool hide) { report_->setHeaderHidden(hide); }

int ListView::ColumnCount() const { return model_->columnCount(); }

void ListView::AddColumn(const QString& text, int widthTwips)
{
    const int c = model_->columnCount();
    model_->setColumnCount(c + 1);
    model_->setHeaderData(c, Qt::Horizontal, text);
    SetColumnWidth(c + 1, widthTwips);
}

QString ListView::ColumnText(int column) const
{
    return model_->headerData(column - 1, Qt::Horizontal).toString();
}

void ListView::SetColumnText(int column, const QString& text)
{
    model_->setHeaderData(column - 1, Qt::Horizontal, text);
}

int ListView::ColumnWidth(int column) const
{
    if (report_->isColumnHidden(column - 1)) return 0;
    return platform::PixelsToTwipsX(report_->columnWidth(column - 1));
}

void ListView::SetColumnWidth(int column, int widthTwips)
{
    if (column < 1 || column > model_->columnCount()) return;
    const int px = platform::TwipsToPixelsX(std::max(0, widthTwips));
    // A column of width 0 carries values and is never shown.
    report_->setColumnHidden(column - 1, px == 0);
    if (px > 0) report_->setColumnWidth(column - 1, px);
}

int ListView::HeaderTextWidth(int column) const
{
    QHeaderView* header = report_->header();
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                        header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    return platform::PixelsToTwipsX(header->fontMetrics().horizontalAdvance(ColumnText(column)) + margins + 2);
}

void ListView::Clear() { model_->removeRows(0, model_->rowCount()); }

void ListView::AddItem(const QString& text, const QStringList& subItems)
{
    QList<QStandardItem*> row;
    auto* first = new QStandardItem(icon_, text);
    first->setEditable(false);
    row << first;
    for (const QString& s : subItems) {
        auto* item = new QStandardItem(s);
        item->setEditable(false);
        row << item;
    }
    while (row.size() < model_->columnCount()) row << new QStandardItem;
    model_->appendRow(row);
}

int ListView::Count() const { return model_->rowCount(); }

QString ListView::ItemText(int row) const { return model_->index(row, 0).data().toString(); }

QString ListView::SubItem(int row, int index) const { return model_->index(row, index).data().toString(); }

int ListView::SelectedRow() const
{
    const QModelIndex current = report_->selectionModel()->currentIndex();
    if (!current.isValid() || !report_->selectionModel()->isRowSelected(current.row(), QModelIndex())) return -1;
    return current.row();
}

void ListView::SelectRow(int row)
{
    const QModelIndex index = model_->index(row, 0);
    report_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ListView::WidthTwips() const { return platform::PixelsToTwipsX(width()); }

}  // namespace circulars
