#pragma once
#include <QFont>
#include "shell/ChildWindow.h"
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

// The client list: every client of listemp, narrowed as the user types a code
// or a name; a double-click makes the selected row the current client. The
// window stays open beneath the forms and saved-forms windows, which read the
// current client from its selected row.
class frmList : public ChildWindow {
    Q_OBJECT
public:
    explicit frmList(QWidget* parent = nullptr);
    ~frmList() override;

    void Setgrid();
    // An empty query runs the default one; params are bound to its '?'.
    void FillGridEmp(const QString& sSqlStr, const QVariantList& params = {});

    // The statements the list runs.
    static QString DefaultQuery();
    static QString CodeSearchQuery();
    static QString NameSearchQuery();
    // Every status name of listfill, looked up once per fill.
    static QString StatusNamesQuery();
    // The LIKE pattern of the name box's text: trimmed, runs of blanks as one, then "%".
    static QString NamePattern(const QString& typed);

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

    QFrame* Frame1 = nullptr;
    QLineEdit* txtEmpCode = nullptr;
    QLineEdit* txtEmpName = nullptr;
    platform::grid::FlexGrid* vsfEmpList = nullptr;
    controls::cmd* cmd1 = nullptr;
    controls::cmd* Command1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeWindow();
    // Column widths from the texts' font metrics.
    void fitColumns();
    // Character advances of the list's font, -1 until measured.
    std::vector<qreal> advances_;
    QFont widthsFont_;
};

// The open client list, or nullptr.
frmList* ClientList();
// A cell of the client list's selected row (column 0 code, 1 name, 2 status);
// empty when no list is open or no client row is selected.
QString ClientListCell(int col);
// The selected client's code with trailing blanks removed.
QString ClientListCode();

// Makes the client list, puts it into the main window's area and loads it.
QWidget* OpenClientList();
