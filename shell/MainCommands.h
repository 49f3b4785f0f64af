#pragma once
#include <QIcon>
#include <QString>
#include <functional>

class QWidget;

namespace shell {

// Windows that the main window's commands open. Each window's own module
// registers how it is opened (made, put into the main window's MDI area and
// shown); the opener returns the window, or nullptr when it did not open.
// Names: "FrmClientApp", "frmform", "frmList", "frmCirculars", "FrmDataRestore".
using WindowOpener = std::function<QWidget*()>;
void RegisterWindowOpener(const QString& name, WindowOpener opener);
bool HasWindowOpener(const QString& name);
// Runs the opener; nullptr when none is registered.
QWidget* OpenRegisteredWindow(const QString& name);
void ClearWindowOpeners();

// What the main window's commands ask of the window they opened, beyond
// showing it. The windows implement these; the commands never reach into
// another window's controls.
class FormsWindowModes {
public:
    virtual ~FormsWindowModes() = default;
    // Modify Form enabled, Open Form with Details disabled, Open Blank Form in its place.
    virtual void OfferModification() = 0;
    // Open Form with Details hidden, Open Blank Form in its place.
    virtual void OfferBlankFormsOnly() = 0;
};
class CircularsWindowKind {
public:
    virtual ~CircularsWindowKind() = default;
    virtual void ShowNotifications() = 0;
};

// What the main window asks of the shared document editor, the suite utility
// and the help texts. The real calls go to ObjEditor() and ObjUtility();
// tests install a recording double.
class MainComponents {
public:
    virtual ~MainComponents() = default;
    virtual void SetEditorHostInfo(const QString& title, const QIcon& icon, bool branded);
    // Throws platform::Error when the editor cannot read the file. False when
    // the user kept the changed document on show: nothing else happens.
    virtual bool OpenInEditor(const QString& path);
    virtual bool ShowEmptyEditor();
    // The editor's question about its changed document, asked before a command
    // that puts another one there closes the child windows; false on Cancel.
    virtual bool OfferToSaveEditorChanges();
    virtual void ShowAbout(const QString& title, const QString& version);
    virtual void ReportBug();
    virtual void ShowShortcutKeys();
    virtual void ShowWhatsNew();
    virtual void GenerateSystemReport(const QString& information, QWidget* mainWindow);

    static MainComponents& Current();
    static void Install(MainComponents* components);
};

// The system report: a text about the program, its installation and the
// machine (never a password), shown in a box from which it can be saved.
class SystemReportTool {
public:
    // information: program folder, "|", the product key, "|", the running version.
    QString BuildReport(const QString& information) const;
    void GenerateSystemReport(const QString& information, QWidget* mainWindow, int& result);
};

}  // namespace shell
