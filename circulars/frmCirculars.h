#pragma once
#include "circulars/CircularIndex.h"
#include "shell/MainCommands.h"

#include <QString>
#include <QVariantList>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace controls {
class b8SideTab;
class cmd;
class DateCtl;
}

namespace circulars {

class BarTool;
class ListView;
class SmartBar;

// The circulars and notifications browser: a search pane (kind, year, date
// range, heading text, word search) beside the list of FM_circ rows.
class frmCirculars : public QWidget, public shell::CircularsWindowKind {
    Q_OBJECT
public:
    explicit frmCirculars(QWidget* parent = nullptr);
    ~frmCirculars() override;

    // The load steps; run once, by the opener, before the window shows.
    void Form_Load();

    // Lists the rows of the filter's kind that it lets through.
    void FillGrid(const CircularFilter& filter);
    // The splitter position in twips; the clamped value is written back.
    void SizeControls(float& x);
    // Lists the current kind's rows through the filter (its kind is set here).
    void ShowCirculars(CircularFilter filter);
    void FillYearList();
    void StartWordSearch(const QString& kind, const QString& word);
    void SearchWordInFiles(const QString& kind, const QString& word);

    // Handlers.
    void Combo1_Click();
    void CmbYear_Click();
    void cmdGoDateFilter_Click();
    void cmdDisplayAll_Click();
    void txtContain_Change();
    void cmdSearch_Click();
    void cmdExit_Click();
    void ListView1_DblClick();
    void ListView1_KeyPress(int keyAscii);
    void txtSearch_KeyDown(int keyCode);
    void SmartCombo_ToolPropertyChanged(BarTool* tool, const QString& property);
    BarTool* FindSelectedComboItem();
    void imgSplitter_MouseDown(float x);
    void imgSplitter_MouseMove(float x);
    void imgSplitter_MouseUp();

    bool FormLoaded() const { return formLoaded_; }
    QString CurrentDocType() const { return currentDocType_; }
    bool SplitterMoving() const { return splitterMoving_; }
    bool Searching() const { return searches_ > 0; }

    QComboBox* Combo1() const { return combo1_; }

    // The main window's Notifications command.
    void ShowNotifications() override;
    QComboBox* CmbYear() const { return cmbYear_; }
    QLineEdit* txtContain() const { return txtContain_; }
    QLineEdit* txtSearch() const { return txtSearch_; }
    controls::DateCtl* fromdt() const { return fromdt_; }
    controls::DateCtl* todt() const { return todt_; }
    controls::cmd* cmdGoDateFilter() const { return cmdGoDateFilter_; }
    controls::cmd* cmdSearch() const { return cmdSearch_; }
    controls::cmd* cmdDisplayAll() const { return cmdDisplayAll_; }
    controls::cmd* cmdExit() const { return cmdExit_; }
    SmartBar* SmartCombo() const { return smartCombo_; }
    QLabel* lblupdation() const { return lblupdation_; }
    QProgressBar* PB() const { return pb_; }
    QLabel* PB_lbl() const { return pbLbl_; }
    QLabel* Label5() const { return label5_; }
    ListView* ListView1() const { return listView1_; }
    QWidget* Picture1() const { return picture1_; }
    QWidget* Picture2() const { return picture2_; }
    QFrame* imgSplitter() const { return imgSplitter_; }
    QWidget* picSplitter() const { return picSplitter_; }
    controls::b8SideTab* b8SideTab1() const { return b8SideTab1_; }
    controls::b8SideTab* b8SideTab2() const { return b8SideTab2_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void openFromFolder(const QString& folder, const QString& name);
    void markSearchText();
    // The year box's year; none for "#ALL".
    std::optional<QString> chosenYear() const;
    // Runs a handler; a failing query shows its description.
    template <typename F> void guarded(F&& f);

    bool formLoaded_ = false;
    QString currentDocType_;
    bool splitterMoving_ = false;
    float splitterPos_ = 3270;
    bool closing_ = false;
    int searches_ = 0;

    controls::b8SideTab* b8SideTab1_ = nullptr;
    controls::b8SideTab* b8SideTab2_ = nullptr;
    QWidget* picture1_ = nullptr;
    QList<QFrame*> frames_;
    QComboBox* combo1_ = nullptr;
    QComboBox* cmbYear_ = nullptr;
    QLineEdit* txtContain_ = nullptr;
    controls::DateCtl* fromdt_ = nullptr;
    controls::DateCtl* todt_ = nullptr;
    controls::cmd* cmdGoDateFilter_ = nullptr;
    QLineEdit* txtSearch_ = nullptr;
    controls::cmd* cmdSearch_ = nullptr;
    controls::cmd* cmdDisplayAll_ = nullptr;
    SmartBar* smartCombo_ = nullptr;
    QLabel* lblupdation_ = nullptr;
    QProgressBar* pb_ = nullptr;
    QLabel* pbLbl_ = nullptr;
    controls::cmd* cmdExit_ = nullptr;
    QWidget* picture2_ = nullptr;
    QLabel* label5_ = nullptr;
    QFrame* imgSplitter_ = nullptr;
    QWidget* picSplitter_ = nullptr;
    ListView* listView1_ = nullptr;
};

}  // namespace circulars
