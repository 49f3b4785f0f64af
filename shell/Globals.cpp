#include "shell/Globals.h"

#include "platform/Product.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/Dialogs.h"
#include "shell/Components.h"

#include <memory>

namespace shell {

QString DataPath, ServerName, DatabaseName, DatabaseUser, DatabasePassword, ServerPort, EditionCode;
QString SettingsFolder, ProductTitle, VendorLogoName, CurrentClientCode, CurrentCategory;
bool SuiteMode = false;
bool RestorePointPrompt = false;
bool edform = false;
bool ClientMode = false;
bool DirectMode = false;

namespace {
std::unique_ptr<platform::db::Connection>& connection()
{
    static std::unique_ptr<platform::db::Connection> c;
    return c;
}
}  // namespace

QString RunningVersion()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

QString TemplateRoot()
{
    return SuiteMode ? DataPath + QStringLiteral("\\") + platform::ProductName() : DataPath;
}

platform::db::Connection& ObjConnection()
{
    if (!connection()) connection() = std::make_unique<platform::db::Connection>();
    return *connection();
}

void ReleaseObjConnection() { connection().reset(); }

void ResetGlobals()
{
    for (QString* s : {&DataPath, &ServerName, &DatabaseName, &DatabaseUser, &DatabasePassword, &ServerPort,
                       &EditionCode, &SettingsFolder, &ProductTitle, &VendorLogoName, &CurrentClientCode,
                       &CurrentCategory})
        s->clear();
    SuiteMode = RestorePointPrompt = edform = ClientMode = DirectMode = false;
    ReleaseObjUtility();
    ReleaseObjEditor();
    ReleaseObjConnection();
}

void EndProgram(int code) { throw ProgramEnd{code}; }

int EndingMsgBox(const QString& prompt, int style, const QString& title)
{
    platform::SingleInstance::WithdrawAll();
    return platform::MsgBox(prompt, style, title);
}

}  // namespace shell
