#include "forms/ClientWindows.h"

#include "forms/FrmClientApp.h"
#include "forms/frmList.h"
#include "forms/frmsave.h"
#include "shell/MainCommands.h"

namespace forms {

void RegisterClientWindows()
{
    shell::RegisterWindowOpener(QStringLiteral("frmList"), OpenClientList);
    shell::RegisterWindowOpener(QStringLiteral("frmsave"), OpenSavedForms);
    shell::RegisterWindowOpener(QStringLiteral("FrmClientApp"), OpenClientMaster);
}

}  // namespace forms
