/*
 * Supplies the fixed texts of the Help menu and puts them, or the help file, before the user. The
 * two Show functions each fetch their text or table from the function that builds it and pass it
 * to a utility object for display, so building and showing stay apart. The version history goes
 * through the shared utility object, the shortcut table through a local one. The help file and
 * support folder functions depend only on a path, the latter on the global DataPath.
 */
#include "shell/HelpTexts.h"

#include "platform/os/Launcher.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/utility/SuiteUtility.h"
#include "shell/Components.h"
#include "shell/Globals.h"

namespace shell {

// Worked out from DataPath at each call, so it follows a later change of that path. The result is
// joined with a backslash and is not passed through NativePath here.
QString SupportFolder() { return platform::ParentFolderOf(DataPath) + QStringLiteral("\\Qor Support"); }

void OpenHelpFile(const QString& path)
{
    // The native form serves the message and the launch; the existence test below takes the path
    // as it was given.
    const QString file = platform::NativePath(path);
    // Testing first gives the user a message that names the place, and the launcher is never asked
    // for a file that is absent.
    if (!platform::FileExists(path)) {
        platform::MsgBox(QStringLiteral("The help file is not installed.\r\nIt was looked for at ") + file,
                         platform::vbInformation);
        return;
    }
    platform::OpenOrSay(file);
}

// Builds one string in table order, newest version first. Breaks are put before each line and none
// after the last, so the text starts with an empty line. The 11.8.2 entry, for example, becomes a
// blank line, its heading, another blank line and its single item.
QString VersionHistoryText()
{
    // An initializer_list only refers to its array; the table is static, so those arrays live as
    // long as it does. An entry may have no items, as 12.2.1 has, and then gives its heading
    // alone.
    struct Entry { const char* heading; std::initializer_list<const char*> items; };
    static const Entry history[] = {
        {"Version 12.5.3", {"1. Income Tax forms updated", "2. Notification updated upto 05-Apr-2017",
                            "3. Circular updated upto 11-Apr-2017", "4. Fixed Issues of Previous Version."}},
        {"Version 12.2.1", {}},
        {"Version 11.9.3", {"1. Income Tax forms updated", "2. ROC Forms updated",
                            "3. Income Tax Notification updated upto 26-Jul-2016",
                            "4. Income Tax Circular updated upto 27-Jul-2016", "5. Fixed Issues of Previous Version."}},
        {"Version 11.8.2", {"1. Fixed Issues of Previous Version."}},
        {"Version 11.2.1", {"1. Income Tax forms updated.", "2. ROC forms updated.",
                            "3. Income Tax Notifications updated upto 16-Dec-2015.",
                            "4. Income Tax Circulars updated upto 27-Nov-2015."}},
        {"Version 10.12.5", {}},
        {"Version 10.10.4", {"1. Updation of New Circulars and Notifications upto 15-Oct-2015."}},
        {"Version 10.8.3", {"1. Fixed Issues of Previous Version."}},
        {"Version 10.2.2", {"1. Fixed Issues of Previous Version."}},
        {"Version 10.2.1", {"1. Fixed Issues of Previous Version."}},
        {"Version 9.12.4", {"1. Updation of New Circulars and Notifications.", "2. Fixed Issues of Previous Version."}},
        {"Version 9.8.3", {"1. Fixed Issues of Previous Version."}},
        {"Version 9.5.2", {"1. Fixed Issues of Previous Version."}},
        {"Version 9.2.1", {"1. Fixed Issues of Previous Version."}},
        {"Version 8.11.4", {"1. Updation of New Circulars and Notifications.", "2. Fixed Issues of Previous Version."}},
        {"Version 8.8.3", {"1. Fixed Issues of Previous Version."}},
        {"Version 8.6.2", {"1. Updation of New Circulars and Notifications."}},
        {"Version 8.1.1", {"1. Updation of New Circulars and Notifications."}},
        {"Version 7.6.2", {"1. Fixed Issues of Previous Version"}},
        {"Version 7.2.1", {"1. Fixed Errors of Previous Version"}},
        {"Version 6.12.6", {"1. Updation of New Circulars and Notifications.", "2. Fixed Errors of Previous Version"}},
        {"Version 6.9.5", {"1. Updation of New Circulars and Notifications.", "2. Fixed Errors of Previous Version"}},
        {"Version 6.6.4", {"1. Fixed Errors of Previous Version"}},
        {"Version 6.5.3", {"1. New forms 16,16A,13 and 27D introduced in Income tax", "2. Fixed Errors of Previous Version"}},
        {"Version 6.3.2", {"1. 2010 Circulars and Notifications updated", "2. Fixed Errors of Previous Version"}},
        {"Version 6.1.1", {"1. Audit Form FCRA Provided", "2. Fixed Errors of Previous Version"}},
        {"Version 5.11.5", {"1. Updation of New Forms and Notifications.", "2. Fixed Errors of Previous Version"}},
        {"Version 5.8.4", {"1. Fixed Errors of Previous Version"}},
        {"Version 5.7.3", {"1. Updation of ITR Forms", "2. Fixed Errors of Previous Version"}},
        {"Version 5.6.2", {"1. Updation of ROC Forms", "2. Fixed Errors of Previous Version"}},
        {"Version 5.2.1", {"1. Updation of New Circulars", "2. Updation of New Notifications.", "3. New Form 15CA,15CG",
                           "4. Shortcut Keys... Provided (Help->Shortcut Keys...)",
                           "5. Manual check update option (Help->Check For Update...)"}},
    };
    // Two line ends: the first closes the current line, the second leaves one empty line.
    const QString br = QStringLiteral("\r\n\r\n");
    QString text;
    for (const Entry& e : history) {
        const QString heading = QString::fromLatin1(e.heading);
        // The oldest entry gets three line ends and so a wider gap. It is found by its exact
        // heading text, so rewording that heading in the table would lose the gap.
        text += (heading == QStringLiteral("Version 5.2.1") ? QStringLiteral("\r\n\r\n\r\n") : br) + heading;
        for (const char* item : e.items) text += br + QString::fromLatin1(item);
    }
    return text;
}

void ShowWhatsNew()
{
    // Passed as the second argument; nothing here reads it after the call.
    int value = 0;
    ObjUtility().ShowVersionHistory(VersionHistoryText(), value);
}

// These rows are text for display only. The keys that the menu shows are given separately in the
// menu table of MDIMain.cpp, so a changed shortcut has to be changed in both places. Help and Exit
// have an empty middle column because the key stands beside the menu name itself.
QVector<QStringList> ShortcutKeyTable()
{
    return {
        {QStringLiteral("Master"), QStringLiteral("Client Master"), QStringLiteral("Ctrl + M")},
        {QStringLiteral("Forms"), QStringLiteral("Edit Original Forms"), QStringLiteral("Ctrl + E")},
        {QStringLiteral("Forms"), QStringLiteral("Filled Forms"), QStringLiteral("Ctrl + F")},
        {QStringLiteral("Forms"), QStringLiteral("Blank Forms"), QStringLiteral("Ctrl + L")},
        {QStringLiteral("Circulars/Notification"), QStringLiteral("Circulars"), QStringLiteral("Ctrl + U")},
        {QStringLiteral("Circulars/Notification"), QStringLiteral("Notification"), QStringLiteral("Ctrl + N")},
        {QStringLiteral("Help"), QString(), QStringLiteral("F1")},
        {QStringLiteral("Exit"), QString(), QStringLiteral("Alt + F4")},
    };
}

void ShowShortcutKeys()
{
    // The table has a utility instance of its own.
    platform::SuiteUtility utility;
    // As in ShowWhatsNew, the value is not read afterwards; the utility object itself goes when
    // this function returns.
    int value = 0;
    utility.ShowShortcutTable(ShortcutKeyTable(), value);
}

}  // namespace shell
