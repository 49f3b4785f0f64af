#include "startup/StartSequence.h"

#include "circulars/CircularsWindows.h"
#include "forms/ClientWindows.h"
#include "forms/FormsWindows.h"
#include "restore/RestoreWindows.h"
#include "shell/MDIMain.h"

namespace startup {

void RegisterAllWindows()
{
    forms::RegisterFormsWindows();
    forms::RegisterClientWindows();
    circulars::RegisterCircularsWindows();
    restore::RegisterRestoreWindows();
}

QWidget* ShowMainWindow()
{
    RegisterAllWindows();
    shell::MDIMain& window = shell::MainWindow();
    window.ShowMaximized();
    window.raise();
    window.activateWindow();
    return &window;
}

}  // namespace startup
