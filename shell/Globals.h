#pragma once
#include "platform/db/Connection.h"
#include <QString>

namespace shell {

// The shared state of the program. Windows read it; the start-up and the
// main window's commands set it; tests set it and reset it.

extern QString DataPath;
extern QString ServerName;
extern QString DatabaseName;
extern QString DatabaseUser;
extern QString DatabasePassword;
extern QString ServerPort;
extern QString EditionCode;
extern QString SettingsFolder;
extern QString ProductTitle;
extern QString VendorLogoName;
extern QString CurrentClientCode;
extern QString CurrentCategory;
extern bool SuiteMode;
extern bool RestorePointPrompt;
// Mode flags of the forms window, set by the main window's commands.
extern bool edform;
extern bool ClientMode;
extern bool DirectMode;

// The product key and the running version.
inline const QString kProductKey = QStringLiteral("YavForm");
constexpr int kVersionMajor = YAV_VERSION_MAJOR;
constexpr int kVersionMinor = YAV_VERSION_MINOR;
constexpr int kVersionRevision = YAV_VERSION_REVISION;
QString RunningVersion();  // "12.5.3"

// The root of the template tree: DataPath, or the product's folder inside it
// in suite mode.
QString TemplateRoot();

// The one shared connection, made on first use.
platform::db::Connection& ObjConnection();
void ReleaseObjConnection();

void ResetGlobals();

// Ends the program at once, without any window's close steps. Thrown so that
// `Main` (and tests) see the end; `Main` turns it into the exit.
struct ProgramEnd {
    int code = 0;
};
[[noreturn]] void EndProgram(int code = 0);

// The message box after which the start-up ends. This copy first stops
// counting as the running one: a start made while the box shows goes on by
// itself instead of handing over to a copy that is about to end.
int EndingMsgBox(const QString& prompt, int style, const QString& title = QString());

}  // namespace shell
