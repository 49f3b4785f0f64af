#pragma once
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::grid {
class FlexGrid;
}

namespace grids {

// "Find": searches a grid's cells for a text and selects the match in the
// cell editor; "Find Next" goes on after the last match.
class Frmfind : public QDialog {
    Q_OBJECT
public:
    explicit Frmfind(QWidget* parent = nullptr);

    // The grid to search, from its current cell; the caller then shows the dialog modally.
    void FrmFindDialogShow(platform::grid::FlexGrid* vGrid);
    void cmdfind_Click();
    void cmdexit_Click() { close(); }
    void txtfindstr_Change();

    double FindRow() const { return FindRow_; }
    double FindCol() const { return FindCol_; }

private:
    QLabel* Label1;
    QLineEdit* txtfindstr;
    QPushButton *cmdfind, *cmdexit;
    QGroupBox* Frame1;
    QRadioButton *optup, *optdown;
    QCheckBox* chkmatchcase;
    platform::grid::FlexGrid* FindGrid = nullptr;
    double FindRow_ = 0, FindCol_ = 0;
};

}  // namespace grids
