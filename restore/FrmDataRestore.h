#pragma once
#include <QDialog>
#include <QListWidget>
#include <QLocale>
#include <QStringList>

class QLabel;
class QProgressBar;
class QTimer;
class QFrame;
namespace controls { class cmd; }

namespace restore {

// A hidden list of the files of one folder that match a pattern, in name
// order and without regard to case (the file list box).
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    QString Path;
    QString Pattern = QStringLiteral("*.*");
    void Refresh();
};

// Lists the restore points and restores a chosen one into a new database
// named after its date and time; the working database is never touched.
// Also serves, loaded hidden, as the holder of the restore-point scan.
class FrmDataRestore : public QDialog {
    Q_OBJECT
public:
    explicit FrmDataRestore(QWidget* parent = nullptr);
    ~FrmDataRestore() override;

    // Sets RestoreWindowShown, scans, then shows the window modally.
    void ShowMe();
    // Lists the archives, keeps the seven newest; true when a restore point is due.
    // Unloads the window at the end when it was not opened by ShowMe.
    bool ScanFile();
    // Restores every table file of cPath matching cPattern into database cPrifix.
    QString RecoverStart(const QString& cPath, const QString& cPattern, const QString& cPrifix);

    // The database name for a row of the list: blanks removed, tab, "/" and ":" as "-".
    static QString RestoredDatabaseName(const QString& rowText);
    // The row text for an archive taken at `when`, in the system's locale.
    static QString RowText(const QDateTime& when, const QLocale& locale = QLocale::system());

    bool RestoreWindowShown = false;
    QStringList RecoverPointFiles;

    // Handlers.
    void Form_Load();
    void cmd1_Click();
    void cmd2_Click();
    void Timer1_Timer();

    QLabel* Label1() const { return Label1_; }
    QLabel* Label2() const { return Label2_; }
    QLabel* Label3() const { return Label3_; }
    QListWidget* List1() const { return List1_; }
    QProgressBar* pgs() const { return pgs_; }
    QTimer* Timer1() const { return Timer1_; }
    FileListBox* File1() const { return File1_; }
    controls::cmd* cmd1() const { return cmd1_; }
    controls::cmd* cmd2() const { return cmd2_; }

private:
    void Recover();
    void unload();
    QFrame* Shape1 = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    int counter_ = 0;

    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* Label3_ = nullptr;
    QListWidget* List1_ = nullptr;
    QProgressBar* pgs_ = nullptr;
    QTimer* Timer1_ = nullptr;
    FileListBox* File1_ = nullptr;
    controls::cmd* cmd1_ = nullptr;
    controls::cmd* cmd2_ = nullptr;
};

}  // namespace restore
