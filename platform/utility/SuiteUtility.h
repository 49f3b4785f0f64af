#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace platform {

// The suite utility: component start-up, edition code, protected containers
// and the About, bug-report, version-history and shortcut boxes.
//
// The boxes are modal dialogs with object names, so tests find them among
// QApplication::topLevelWidgets():
//   About:            "SuiteAbout" (lblTitle, lblVersion, lblEdition, cmdOK)
//   Bug report:       "SuiteReportBug" (txtName, txtEmail, txtSubject, txtDetails,
//                     txtSystem, lblStatus, cmdSave, cmdCopy, cmdClose)
//   Version history:  "SuiteVersionHistory" (txtHistory, cmdOK)
//   Shortcut table:   "SuiteShortcutTable" (grdShortcuts, cmdOK)
class SuiteUtility : public QObject {
    Q_OBJECT
public:
    SuiteUtility();
    ~SuiteUtility() override;

    void InitializeComponents(bool flag);
    bool ComponentsInitialized() const { return initialized_; }
    void SetEditionCode(const QString& code);
    QString EditionCode() const { return edition_; }
    // Writes the document of a ".hex" container to outFolder/outName, replacing
    // an earlier file. Throws platform::Error for a damaged or wrongly keyed container.
    void UnpackContainer(const QString& containerPath, const QString& outName, const QString& outFolder,
                         const QString& password);
    // The document of a container, without writing it anywhere.
    QByteArray UnpackDocument(const QString& containerPath, const QString& password);
    // value is set to 1 when the box closes.
    void ShowAbout(const QString& title, const QString& version, int& value);
    void ReportBug();
    void ShowVersionHistory(const QString& text, int& value);
    // Rows of three texts: menu, item, key.
    void ShowShortcutTable(const QVector<QStringList>& rows, int& value);

    // The text that the bug-report dialog saves or copies.
    static QString BugReportText(const QString& name, const QString& email, const QString& subject,
                                 const QString& details, const QString& systemInfo);
    // Product, version, edition and system lines shown in the bug report.
    QString SystemInfo() const;

private:
    QString edition_;
    bool initialized_ = false;
};

}  // namespace platform
