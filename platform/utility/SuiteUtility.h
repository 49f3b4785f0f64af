#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace platform {

// The suite utility: component start-up, edition code, protected containers
// and the About, bug-report, version-history and shortcut boxes.
class SuiteUtility : public QObject {
    Q_OBJECT
public:
    SuiteUtility();
    ~SuiteUtility() override;

    void InitializeComponents(bool flag);
    void SetEditionCode(const QString& code);
    QString EditionCode() const { return edition_; }
    // Writes the document of a ".hex" container to outFolder/outName, replacing
    // an earlier file. Throws platform::Error for a damaged or wrongly keyed container.
    void UnpackContainer(const QString& containerPath, const QString& outName, const QString& outFolder,
                         const QString& password);
    void ShowAbout(const QString& title, const QString& version, int& value);
    void ReportBug();
    void ShowVersionHistory(const QString& text, int& value);
    // Rows of three texts: menu, item, key.
    void ShowShortcutTable(const QVector<QStringList>& rows, int& value);

private:
    QString edition_;
};

}  // namespace platform
