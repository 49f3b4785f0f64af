#include "shell/mdlConnect.h"

#include "platform/ui/Dialogs.h"

#include <QMainWindow>
#include <QMdiArea>

QWidget* ShowMainWindow()
{
    static QMainWindow* window = nullptr;
    if (!window) {
        window = new QMainWindow;
        window->setObjectName(QStringLiteral("MDIMain"));
        window->setCentralWidget(new QMdiArea(window));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    window->setWindowTitle(platform::AppTitle());
    window->showMaximized();
    window->raise();
    window->activateWindow();
    return window;
}
