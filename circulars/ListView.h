#pragma once
#include <QIcon>
#include <QStringList>
#include <QWidget>

class QListView;
class QStackedLayout;
class QStandardItemModel;
class QTreeView;

namespace circulars {

// The list view of the common controls, as the circulars window uses it: one
// set of rows (a text and its sub-items) shown in report view (columns with
// headers) or as a list or large icons. Widths are in twips.
class ListView : public QWidget {
    Q_OBJECT
public:
    enum View { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };

    explicit ListView(QWidget* parent = nullptr);

    View CurrentView() const { return view_; }
    void SetView(View view);
    bool HideColumnHeaders() const;
    void SetHideColumnHeaders(bool hide);

    // Columns are 1-based.
    int ColumnCount() const;
    void AddColumn(const QString& text, int widthTwips);
    QString ColumnText(int column) const;
    void SetColumnText(int column, const QString& text);
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int widthTwips);
    // The width a column needs to show its header text whole, in twips.
    int HeaderTextWidth(int column) const;

    void SetItemIcon(const QIcon& icon) { icon_ = icon; }
    void Clear();
    // A row: its text and sub-items in column order.
    void AddItem(const QString& text, const QStringList& subItems);
    int Count() const;
    QString ItemText(int row) const;
    // Sub-item 1 is column 2.
    QString SubItem(int row, int index) const;
    // The selected row, -1 when none.
    int SelectedRow() const;
    void SelectRow(int row);
    int WidthTwips() const;

    QTreeView* Report() const { return report_; }
    QListView* Icons() const { return icons_; }
    QStandardItemModel* Model() const { return model_; }

signals:
    void DblClick();
    void KeyPress(int keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStandardItemModel* model_ = nullptr;
    QTreeView* report_ = nullptr;
    QListView* icons_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    View view_ = lvwReport;
    QIcon icon_;
};

}  // namespace circulars
