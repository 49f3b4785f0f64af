#include "startup/StartSequence.h"

#include "circulars/CircularsWindows.h"
#include "forms/ClientWindows.h"
#include "forms/FormsWindows.h"
#include "restore/RestoreWindows.h"
#include "shell/MDIMain.h"

void RegisterAllWindows()
{
    RegisterFormsWindows();
    RegisterClientWindows();
    RegisterCircularsWindows();
    RegisterRestoreWindows();
}

QWidget* ShowMainWindow()
{
    RegisterAllWindows();
    MDIMain& window = MainWindow();
    window.ShowMaximized();
    window.raise();
    window.activateWindow();
    return &window;
}
