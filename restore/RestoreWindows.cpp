#include "restore/RestoreWindows.h"

#include "restore/FrmDataRestore.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"

#include <QPointer>

void RegisterRestoreWindows()
{
    // A modal window: it is shown, used and gone when the opener returns.
    RegisterWindowOpener(QStringLiteral("FrmDataRestore"), []() -> QWidget* {
        QPointer<FrmDataRestore> window = new FrmDataRestore(&MainWindow());
        window->ShowMe();
        delete window.data();
        return nullptr;
    });
}
