#include "forms/CurrentClient.h"

#include "platform/grid/FlexGrid.h"
#include "shell/MDIMain.h"

namespace forms {

QString ClientListRow::TrimmedCode() const
{
    QString s = code;
    while (s.endsWith(u' ')) s.chop(1);
    return s;
}

ClientListRow ClientOnRow(const platform::grid::FlexGrid& grid)
{
    ClientListRow out;
    const int row = grid.Row();
    if (row < grid.FixedRows() || row >= grid.Rows()) return out;
    out.valid = true;
    out.row = row;
    out.code = grid.TextMatrix(row, 0);
    out.name = grid.TextMatrix(row, 1);
    out.status = grid.TextMatrix(row, 2);
    return out;
}

QWidget* ClientListWindow() { return shell::FindWindowByName(QStringLiteral("frmList")); }

ClientListRow CurrentClientRow()
{
    const auto* holder = dynamic_cast<const CurrentClientHolder*>(ClientListWindow());
    return holder ? holder->SelectedClient() : ClientListRow();
}

}  // namespace forms
