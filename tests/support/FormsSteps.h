#pragma once
// Steps the tests of the main window's forms roads share.
#include <QString>

namespace forms {
class frmList;
}

// Closes what those tests open in the shell: the main window, the shared
// utility and editor, the registered window openers and the title.
void ReleaseShellWindows();
// Double-clicks the client's row in the client list as the user picks a
// client; fails the test when the client is not listed.
void DoubleClickClientRow(forms::frmList& list, const QString& code);
