#include "restore/RestoreWindows.h"

#include "restore/FrmDataRestore.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"

#include <QPointer>

namespace restore {

void RegisterRestoreWindows()
{
    // A modal window: it is shown, used and gone when the opener returns.
    shell::RegisterWindowOpener(QStringLiteral("FrmDataRestore"), []() -> QWidget* {
        QPointer<FrmDataRestore> window = new FrmDataRestore(&shell::MainWindow());
        window->ShowMe();
        delete window.data();
        return nullptr;
    });
}

}  // namespace restore
