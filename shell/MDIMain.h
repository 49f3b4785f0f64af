#pragma once
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QVector>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class QToolBar;

namespace platform::menu {
class SmartMenu;
class MenuTool;
}
namespace controls {
class cmd;
}
namespace platform::client {
class QorClientData;
}

namespace shell {

// The main window: an MDI parent with the menu bar, the toolbar, the status
// bar and the background picture. Every command of the program starts here.
class MDIMain : public QMainWindow {
    Q_OBJECT
public:
    // Runs the window's load steps.
    MDIMain();
    ~MDIMain() override;

    // How the start-up shows the window.
    void ShowMaximized();

    // Builds the menu bar (once, at load).
    void SetMenu();
    // Opens the rate chart workbook.
    void IncomeTaxSlabForm();

    QMdiArea* MdiArea() const { return mdiArea_; }
    // Puts a child window into the MDI area and shows it; for the windows' openers.
    QMdiSubWindow* AddChildWindow(QWidget* window);
    // The same, with a title bar but no control box, and shown.
    QMdiSubWindow* ShowChildWithoutControlBox(QWidget* window);
    // The same, and `activated` runs each time the child becomes the active one.
    QMdiSubWindow* ShowChildWithoutControlBox(QWidget* window, std::function<void()> activated);

    platform::menu::SmartMenu* SmartMenu() const { return smartMenu_; }
    QToolBar* Toolbar1() const { return toolbar_; }
    QStatusBar* StBar() const { return stBar_; }
    platform::client::QorClientData* QorClientData1() const { return clientData_; }
    // Status panels 1 to 4.
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);
    QLabel* Panel(int panel) const;
    // The ten pictures of the image list (1-based).
    QIcon ImageList1(int index) const;

    // Event handlers.
    void SmartMenu_ItemClick(platform::menu::MenuTool* tool);
    void Toolbar1_ButtonClick(int index);
    void StBar_PanelDblClick(int panel);
    void MDIForm_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void Label1_Click();
    void cmdtwitter_Click();
    void cmdfacebook_Click();

    // Renews the background picture from the background bitmap.
    void DrawBackground();
    // The background bitmap (1024 x 768 pixels).
    static QImage BackgroundBitmap();
    static constexpr unsigned kPic1BackColor = 0x00FFDEB1u;

    // The About box's title and the connection box's text.
    static QString AboutTitle();
    static QString ConnectionInfoText();
    // The addresses of the maker's pages, from the installation's settings.
    // Keys: "HomePage", "ContactPage", "SupportSite", "TwitterPage",
    // "FacebookPage", "EditionTwitterPage", "EditionFacebookPage", "UpdaterDownload".
    static QString MakerAddress(const QString& key);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MDIForm_Load();
    void MDIForm_Unload(bool& cancel);
    void buildWindow();
    void buildToolbar();
    void buildStatusBar();
    // The commands the menu and the toolbar share.
    void showClientMaster();
    void showEditOriginalForms(const QString* caption);
    void showFilledForms(const QString* caption);
    void showBlankForms(const QString* caption);
    void showCirculars(bool notifications);
    void openRateDocument(const QString& fileName);
    void runHelp(const QString& path);
    void openAddress(const QString& address);
    bool hourglass() const;

    platform::menu::SmartMenu* smartMenu_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QStatusBar* stBar_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    QVector<QLabel*> panels_;
    QVector<QIcon> images_;
    QWidget* imgsocial_ = nullptr;
    QLabel* label1_ = nullptr;
    controls::cmd* cmdfacebook_ = nullptr;
    controls::cmd* cmdtwitter_ = nullptr;
    QWidget* picture1_ = nullptr;
    QWidget* picture2_ = nullptr;
    QLabel* pic1_ = nullptr;
    platform::client::QorClientData* clientData_ = nullptr;
    bool closing_ = false;
};

// The one main window, made (and loaded) on first use. The start-up shows it
// with MainWindow().ShowMaximized().
MDIMain& MainWindow();
// The main window when one exists, else nullptr.
MDIMain* CurrentMainWindow();
// Deletes the main window (tests; the next MainWindow() makes a fresh one).
void ReleaseMainWindow();
// A window by object name: a child of the main window's area, else a top-level window.
QWidget* FindWindowByName(const QString& objectName);

}  // namespace shell
