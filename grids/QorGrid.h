#pragma once
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;

namespace controls {
class PropertyBag;
class cmd;
}  // namespace controls
namespace platform::grid {
class FlexGrid;
}

namespace grids {

// The light grid control: an inner grid under a bar with "SHOW ALL" or a row
// range FROM ... TO, which the host reads; a right-click menu freezes columns
// or rows and saves the grid as a workbook or an HTML page.
//
// Children by object name: Picture1 (the bar) with Check1, Frame1 (Label1,
// Label2, Text1, Label3, Text2) and cmd1; Grid; the menu MnuGrid with MnuFCol,
// MnuFrow, MnuExcel and saveHTML.
class QorGrid : public QWidget {
    Q_OBJECT
public:
    explicit QorGrid(QWidget* parent = nullptr);
    ~QorGrid() override;

    platform::grid::FlexGrid* FlexGrid() const { return Grid; }
    // The "SHOW ALL" box: 0 clear, 1 ticked.
    int16_t Value() const;
    void SetValue(int16_t value);
    bool headvisible() const { return HeadVisibleFlag; }
    void setheadvisible(bool visible);
    QString Limit1() const;
    QString Limit2() const;

    // Writes any grid as an HTML table; true when the whole file was written.
    bool SaveFlexGridToHTML(const platform::grid::FlexGrid& FA, const QString& fn);
    // The save dialogs; the chosen name stays in DialogFileName() (empty: cancelled).
    void GetExcelFilePath();
    void GetHTMLFilePath();
    QString DialogFileName() const { return dialogFileName_; }
    // Opens the workbook in the desktop's spreadsheet program; a failure shows its reason.
    void OpenExcelSheet(const QString& FileName);

    void ReadProperties(const controls::PropertyBag& bag);
    void WriteProperties(controls::PropertyBag& bag) const;

    // The menu's and the bar's commands.
    void MnuFCol_Click();
    void MnuFrow_Click();
    void MnuExcel_Click();
    void saveHTML_Click();
    void Check1_Click();
    QMenu* MnuGrid() const { return mnuGrid_; }

signals:
    // The host may change the key (0 drops it).
    void GridKeyPress(int& KeyAscii);
    void DblClick();
    void RowColChange();
    void PropertyChanged(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();
    void highlightCurrent();
    void gridMouseDown(int button);

    QWidget* Picture1;
    QCheckBox* Check1;
    QFrame* Frame1;
    QLabel *Label1, *Label2, *Label3;
    QLineEdit *Text1, *Text2;
    controls::cmd* cmd1;
    platform::grid::FlexGrid* Grid;
    QMenu* mnuGrid_;
    QAction *MnuFCol, *MnuFrow, *MnuExcel, *saveHTML;
    bool HeadVisibleFlag = true;
    QString dialogFileName_;
};

// A dialog filter written "Description|*.ext|..." as Qt's file dialogs take it.
QString QtFileFilter(const QString& filter);
// The name a workbook is saved under: an ".xlsx" name, since the content is one.
QString WorkbookName(const QString& chosen);

}  // namespace grids
