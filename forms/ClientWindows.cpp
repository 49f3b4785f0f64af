#include "forms/ClientWindows.h"

#include "forms/FrmClientApp.h"
#include "forms/frmList.h"
#include "forms/frmsave.h"
#include "shell/MainCommands.h"

void RegisterClientWindows()
{
    RegisterWindowOpener(QStringLiteral("frmList"), OpenClientList);
    RegisterWindowOpener(QStringLiteral("frmsave"), OpenSavedForms);
    RegisterWindowOpener(QStringLiteral("FrmClientApp"), OpenClientMaster);
}
