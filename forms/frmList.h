#pragma once
#include <QFont>
#include "forms/CurrentClient.h"
#include "shell/ChildWindow.h"
#include "shell/ClientQueries.h"
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <vector>

class QFrame;
class QLineEdit;

namespace controls {
class cmd;
}
namespace platform::grid {
class FlexGrid;
}

namespace forms {

// The client list: every client of listemp, narrowed as the user types a code
// or a name; a double-click makes the selected row the current client. The
// window stays open beneath the forms and saved-forms windows, which read the
// current client from its selected row.
class frmList : public shell::ChildWindow, public CurrentClientHolder {
    Q_OBJECT
public:
    explicit frmList(QWidget* parent = nullptr);
    ~frmList() override;

    // The client on the grid's selected row.
    ClientListRow SelectedClient() const override;

    void Setgrid();
    // Lists the clients of a client list statement.
    void FillGridEmp(const shell::ClientQuery& query = shell::AllClients());

    // Event handlers.
    void Form_Load();
    void Form_Activate();
    void Form_Resize() override;
    void Form_Unload() override;
    void Form_KeyDown(int KeyCode, int Shift);
    void txtEmpCode_Change();
    void txtEmpName_Change();
    void vsfEmpList_DblClick();
    void vsfEmpList_RowColChange();
    void cmd1_Click();
    void Command1_Click();

    QFrame* Frame1() const { return Frame1_; }
    QLineEdit* txtEmpCode() const { return txtEmpCode_; }
    QLineEdit* txtEmpName() const { return txtEmpName_; }
    platform::grid::FlexGrid* vsfEmpList() const { return vsfEmpList_; }
    controls::cmd* cmd1() const { return cmd1_; }
    controls::cmd* Command1() const { return Command1_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeWindow();
    // Column widths from the texts' font metrics.
    void fitColumns();
    // Character advances of the list's font, -1 until measured.
    std::vector<qreal> advances_;
    QFont widthsFont_;

    QFrame* Frame1_ = nullptr;
    QLineEdit* txtEmpCode_ = nullptr;
    QLineEdit* txtEmpName_ = nullptr;
    platform::grid::FlexGrid* vsfEmpList_ = nullptr;
    controls::cmd* cmd1_ = nullptr;
    controls::cmd* Command1_ = nullptr;
};

// The open client list, or nullptr.
frmList* ClientList();

// Makes the client list, puts it into the main window's area and loads it.
QWidget* OpenClientList();

}  // namespace forms
