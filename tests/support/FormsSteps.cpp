/*
 * Shared steps for the form tests: one picks a client through the list's own double-click handler,
 * the other clears shell state between tests.
 */
#include "FormsSteps.h"

#include "forms/frmList.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Dialogs.h"
#include "shell/Components.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"

#include <gtest/gtest.h>

void ReleaseShellWindows()
{
    shell::ReleaseMainWindow();
    shell::ReleaseObjUtility();
    shell::ReleaseObjEditor();
    shell::ClearWindowOpeners();
    platform::SetAppTitle(QString());
}

void DoubleClickClientRow(forms::frmList& list, const QString& code)
{
    // Row 0 is skipped, and the first matching code wins.
    for (int r = 1; r < list.vsfEmpList()->Rows(); ++r)
        if (list.vsfEmpList()->TextMatrix(r, 0).trimmed() == code) {
            // The handler takes no row, so the row is selected first.
            list.vsfEmpList()->SetRow(r);
            list.vsfEmpList_DblClick();
            return;
        }
    FAIL() << "client not listed: " << code.toStdString();
}
