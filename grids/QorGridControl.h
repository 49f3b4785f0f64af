#pragma once
#include <QPixmap>
#include <QWidget>
#include <cstdint>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QToolButton;

namespace controls {
class PropertyBag;
}
namespace platform {
class DocumentEditor;
}
namespace platform::grid {
class FlexGrid;
}

namespace grids {

// The full grid control: an inner grid under a tool strip with Excel and
// XML export, printing, find, column settings, row navigation and a go-to
// box, freezing, an auto filter, zoom and a label with an aggregate of the
// selected cells. The inner grid's events pass on to the host.
//
// Children by object name: pictab (the strip) with cmdexcel, cmdxml,
// cmdreport, cmdsearch, cmd1, cmdtop, cmdnext, txtgotolineno, cmdprevious,
// cmddown, ChkFreeze, ChkAutoFilter, imgin, imgout, lblsum, ProgressBar1;
// Grid; the menus menumaster (mnucopy, mnupaste), mnugrid (mnufcol, mnufrow,
// mnuexcel, savexml, MnuPrint), MnuFilter (submenu items) and mnufunction
// (mnuNone, mnuavg, mnucount, mnumax, mnumin, mnusum).
class QorGridControl : public QWidget {
    Q_OBJECT
public:
    explicit QorGridControl(QWidget* parent = nullptr);
    ~QorGridControl() override;

    platform::grid::FlexGrid* FlexGrid() const { return Grid; }
    // The inner grid's Enabled and the export buttons' (stored properties).
    bool Enabled() const;
    void SetGridEnabled(bool value);
    bool ShowExcelExport() const;
    void SetShowExcelExport(bool value);
    bool ShowXMLExport() const;
    void SetShowXMLExport(bool value);
    void ReadProperties(const controls::PropertyBag& bag);
    void WriteProperties(controls::PropertyBag& bag) const;

    // Exports and the printout. ShowHeader and showFooter have no effect.
    void ExportToExcel(platform::grid::FlexGrid* ObjGrid, const QString& RptCaption, bool ShowHeader, bool showFooter,
                       bool BorderAll);
    static QString SetXMLVal(const QString& StrVal);
    void OpenExcelSheet(const QString& FileName);
    // IsMerge is overwritten with each printed row's MergeRow.
    void PrintGrid(const QString& TableHeading, platform::grid::FlexGrid* Grid, bool& IsMerge, int16_t BorderSize,
                   const QString& header, const QString& footer);
    void RptHeaderFooter(const QString& HeaderText, bool IsShowComInfo);
    // The editor the printout goes to (the program's own by default).
    void SetEditor(platform::DocumentEditor* editor) { editor_ = editor; }

    // The strip's and the menus' commands.
    void cmdexcel_Click();
    void cmdxml_Click();
    void cmdreport_Click();
    void MnuPrint_Click();
    void cmdsearch_Click();
    void cmd1_Click();
    void cmdtop_Click();
    void cmdnext_Click();
    void cmdprevious_Click();
    void cmddown_Click();
    void txtgotolineno_KeyPress(int KeyAscii);
    void ChkFreeze_Click();
    void ChkAutoFilter_Click();
    void imgin_Click();
    void imgout_Click();
    void mnufcol_Click();
    void mnufrow_Click();
    void mnucopy_Click();
    void mnupaste_Click();
    void submenu_Click(int Index);
    // The function menu: "None", "Average", "Count", "Max", "Min", "Sum".
    void ChooseFunction(const QString& itemName);

    QMenu* menumaster() const { return menumaster_; }
    QMenu* mnugrid() const { return mnugrid_; }
    QMenu* MnuFilter() const { return MnuFilter_; }
    QMenu* mnufunction() const { return mnufunction_; }
    // The filter marks: a column's mark, a column with a chosen value, a list open.
    const QPixmap& FilterMark() const { return Picture1; }
    const QPixmap& ChosenMark() const { return picselected; }
    const QPixmap& OpenMark() const { return Image1; }
    double LastRowSel() const { return LastRowSel_; }
    double LastColSel() const { return LastColSel_; }

    // The aggregate label's number: 2 decimals, a half to the even digit, no trailing zeros.
    static QString AggregateText(double value);
    // The filter menu lists at most this many values; a last item says how many more there are.
    static constexpr int kFilterValues = 500;

signals:
    void BeforeEdit(int Row, int Col, bool& Cancel);
    void AfterEdit(int Row, int Col);
    void AfterMoveColumn(int Col, int Position);
    void AfterSort(int Col, int Order);
    void AfterSelChange(int OldRowSel, int OldColSel, int NewRowSel, int NewColSel);
    void Click();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void DblClick();
    void RowColChange();
    void PropertyChanged(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutControls();
    void ResetFunctionMenu();
    void FillFilterMenu();
    void gridAfterSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel);
    void gridMouseDown(int button);
    void filterMouseDown(int row, int col);
    void SetHeaderMarks(const QPixmap& mark);
    void xmlExport();
    void showProgress(int maximum);
    platform::DocumentEditor& editor();

    QWidget* pictab;
    QToolButton *cmdexcel, *cmdxml, *cmdreport, *cmdsearch, *cmd1, *cmdtop, *cmdnext, *cmdprevious, *cmddown;
    QLineEdit* txtgotolineno;
    QCheckBox *ChkFreeze, *ChkAutoFilter;
    QToolButton *imgin, *imgout;
    QLabel* lblsum;
    QProgressBar* ProgressBar1;
    QList<QFrame*> separators_;
    platform::grid::FlexGrid* Grid;
    QMenu *menumaster_, *mnugrid_, *MnuFilter_, *mnufunction_;
    QAction *mnucopy, *mnupaste, *mnufcol, *mnufrow, *mnuexcel, *savexml, *MnuPrint;
    QAction *mnuNone, *mnuavg, *mnucount, *mnumax, *mnumin, *mnusum;
    QList<QAction*> submenu;
    QPixmap Picture1, picselected, Image1, pictemp;
    double LastRowSel_ = 0, LastColSel_ = 0;
    int16_t SavedExplorerBar = 0;
    int filterCol_ = -1;
    platform::DocumentEditor* editor_ = nullptr;
};

}  // namespace grids
