#include "forms/FormsWindows.h"

#include "forms/frmform.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"

namespace forms {

// The forms window: made, put into the main window's area (no control box),
// loaded and activated.
static QWidget* OpenFormsWindow()
{
    auto* w = new frmform;
    shell::MainWindow().ShowChildWithoutControlBox(w, [w] { w->Form_Activate(); });
    w->Form_Load();
    w->Form_Activate();
    return w;
}

void RegisterFormsWindows() { shell::RegisterWindowOpener(QStringLiteral("frmform"), OpenFormsWindow); }

}  // namespace forms
