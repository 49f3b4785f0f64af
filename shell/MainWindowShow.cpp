#include "shell/mdlConnect.h"

#include "shell/MDIMain.h"

QWidget* ShowMainWindow()
{
    MDIMain& window = MainWindow();
    window.ShowMaximized();
    window.raise();
    window.activateWindow();
    return &window;
}
