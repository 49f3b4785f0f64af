#pragma once
#include "shell/ChildWindow.h"
#include "shell/MainCommands.h"
#include <QString>
#include <QWidget>

class QFrame;

namespace controls {
class cmd;
class b8SideTab;
}
namespace platform::grid {
class FlexGrid;
}

namespace forms {

// Opens the user's own workbooks and PDF files in their own application.
class OleContainer : public QWidget {
    Q_OBJECT
public:
    explicit OleContainer(QWidget* parent = nullptr);
    // Throws platform::Error when the file does not exist.
    void CreateFromFile(const QString& path);
    // Opens the object's file in the application the desktop gives it.
    void ActivateObject();
    // Both for a file that is there; a missing one is passed over.
    void OpenIfThere(const QString& path);
    QString SourceDoc() const { return source_; }

private:
    QString source_;
};

// The forms window: categories on the left, the forms of the selected
// category on the right; a double-click opens a form by the mode flags.
class frmform : public shell::ChildWindow, public shell::FormsWindowModes {
    Q_OBJECT
public:
    explicit frmform(QWidget* parent = nullptr);
    ~frmform() override;

    // Public members the dialogs and the other windows use.
    void FillList();
    void fillGd();
    void Action();
    void Action1();
    void Act(const QString& frmpath, long cat_id);
    void Act2(const QString& frmpath, long cat_id);
    // frmname, the form's own name, names the filled form when it is saved.
    void Act1(const QString& frmpath, long cat_id, const QString& frmname = QString());

    QString SearchKeyword;
    short a = 0;  // the row the client list picked

    // The name of the selected category (column 0 of the current row of Category).
    QString SelectedCategory() const;

    // The main window's Edit Original Forms and Blank Forms commands.
    void OfferModification() override;
    void OfferBlankFormsOnly() override;

    // Event handlers.
    void Form_Load();
    void Form_Activate();
    void Form_Resize() override;
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_Click();
    void Form_Unload() override;
    void Category_RowColChange();
    void Grid_DblClick();
    void Grid_KeyDown(int KeyCode, int Shift);
    void mnumodf_Click();
    void mnucat_Click();
    void mnuforms_Click();
    void mnudelc_Click();
    void mnudelf_Click();
    void mnuhlp_Click();
    void cmd1_Click();
    void Command1_Click();
    void Picture1_Click();
    void cmdblank_Click();
    void cmdwd_Click();

    QFrame* Frame1() const { return Frame1_; }
    platform::grid::FlexGrid* Category() const { return Category_; }
    platform::grid::FlexGrid* Grid() const { return Grid_; }
    controls::b8SideTab* b8SideTab1() const { return b8SideTab1_; }
    controls::b8SideTab* b8SideTab2() const { return b8SideTab2_; }
    controls::b8SideTab* b8SideTab3() const { return b8SideTab3_; }
    controls::b8SideTab* b8SideTab4() const { return b8SideTab4_; }
    controls::cmd* mnumodf() const { return mnumodf_; }
    controls::cmd* mnucat() const { return mnucat_; }
    controls::cmd* mnudelc() const { return mnudelc_; }
    controls::cmd* mnuforms() const { return mnuforms_; }
    controls::cmd* mnudelf() const { return mnudelf_; }
    controls::cmd* mnuhlp() const { return mnuhlp_; }
    controls::cmd* cmd1() const { return cmd1_; }
    controls::cmd* cmdblank() const { return cmdblank_; }
    controls::cmd* cmdwd() const { return cmdwd_; }
    controls::cmd* Command1() const { return Command1_; }
    QWidget* Picture1() const { return Picture1_; }
    OleContainer* OBJ() const { return OBJ_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Closes the window (its sub-window in the main window's area).
    void closeWindow();
    // Never called: kept as the window's own helpers.
    void ShowClientMaster();
    void CloseActiveChild();
    void ShowAboutBox();

    QFrame* Frame1_ = nullptr;
    platform::grid::FlexGrid* Category_ = nullptr;
    platform::grid::FlexGrid* Grid_ = nullptr;
    controls::b8SideTab* b8SideTab1_ = nullptr;
    controls::b8SideTab* b8SideTab2_ = nullptr;
    controls::b8SideTab* b8SideTab3_ = nullptr;
    controls::b8SideTab* b8SideTab4_ = nullptr;
    controls::cmd* mnumodf_ = nullptr;
    controls::cmd* mnucat_ = nullptr;
    controls::cmd* mnudelc_ = nullptr;
    controls::cmd* mnuforms_ = nullptr;
    controls::cmd* mnudelf_ = nullptr;
    controls::cmd* mnuhlp_ = nullptr;
    controls::cmd* cmd1_ = nullptr;
    controls::cmd* cmdblank_ = nullptr;
    controls::cmd* cmdwd_ = nullptr;
    controls::cmd* Command1_ = nullptr;
    QWidget* Picture1_ = nullptr;
    OleContainer* OBJ_ = nullptr;
};

// The statement of the last keyword search (the client list writes it too).
inline QString SqlText;

// The open forms window, or nullptr.
frmform* FormsWindow();

}  // namespace forms
