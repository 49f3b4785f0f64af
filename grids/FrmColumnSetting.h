#pragma once
#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace platform::grid {
class FlexGrid;
}

namespace grids {

// "Column Settings": the grid's columns with a box each; clearing a box hides
// its column (and marks its header cell "Hide", so the column stays listed),
// ticking it shows the column again.
class FrmColumnSetting : public QDialog {
    Q_OBJECT
public:
    explicit FrmColumnSetting(QWidget* parent = nullptr);

    // Lists the grid's columns; the caller then shows the dialog modally.
    void FrmShowColumnSetting(platform::grid::FlexGrid* vGrid);
    void cmdselect_Click();
    void cmdinvert_Click();
    void CmdClose_Click() { close(); }
    QListWidget* List() const { return lstbox; }

    // The row that carries a grid's column headers.
    static int HeaderRow(const platform::grid::FlexGrid& g);

private:
    void apply(QListWidgetItem* item);

    QLabel* Label1;
    QListWidget* lstbox;
    QPushButton *cmdselect, *cmdinvert, *CmdClose;
    platform::grid::FlexGrid* ColumnGrid = nullptr;
    bool filling_ = false;
};

}  // namespace grids
