#pragma once
#include <QString>

namespace platform {

// The places the system takes from Windows. Each comes from its environment
// variable when set (read without regard to case), else from a folder under
// the user's data folder, created on first use. Tests override them.
struct Locations {
    static QString WindowsFolder();      // WINDIR / windir
    static QString SystemFolder();       // Windows folder + "/system32"
    static QString TempFolder();         // TEMP / TMP
    static QString WindowsTempFolder();  // Windows folder + "/Temp"
    static QString ProgramFolder();      // the executable's folder (App.Path)
    static QString ComputerName();       // COMPUTERNAME / host name
    static QString ExeName();            // the executable's name without extension (App.EXEName)
    static QString ErrorLogPath();       // the error log written as "c:\vx.log"
    static QString DataHome();           // the user's data folder for the program
    static QString DocumentsFolder();    // where a new document of the user's own is saved first: Documents, else home

    // Overrides; an empty text goes back to the default.
    static void SetWindowsFolder(const QString&);
    static void SetTempFolder(const QString&);
    static void SetProgramFolder(const QString&);
    static void SetErrorLogPath(const QString&);
    static void SetComputerName(const QString&);
    static void SetExeName(const QString&);
    static void ResetOverrides();
};

// An environment variable by name, without regard to case ("windir" finds WINDIR).
QString Environ(const QString& name);

}  // namespace platform
