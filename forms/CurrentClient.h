#pragma once
#include <QString>

class QWidget;
namespace platform::grid {
class FlexGrid;
}

namespace forms {

// The current client: the selected client row of the client list, its code as
// the list holds it, its display name and its status text.
struct ClientListRow {
    bool valid = false;
    int row = -1;
    QString code, name, status;
    // The code without its trailing blanks, as folder names use it.
    QString TrimmedCode() const;
};

// A window that holds the current client: the client list.
class CurrentClientHolder {
public:
    virtual ~CurrentClientHolder() = default;
    virtual ClientListRow SelectedClient() const = 0;
};

// The client on the current row of a grid of clients (column 0 the code, 1 the
// display name, 2 the status text); a fixed row is no client.
ClientListRow ClientOnRow(const platform::grid::FlexGrid& grid);

// The open client list window ("frmList"), or nullptr.
QWidget* ClientListWindow();
// The current client; not valid when no client list is open or no client row
// is selected.
ClientListRow CurrentClientRow();

}  // namespace forms
