/*
 * Builds the main window around an MDI area and turns menu, toolbar, status bar and mouse input
 * into child windows, documents and outside programs. The constructor makes the widgets first and
 * then runs the load step, which tries the client-data connection and fills the menu. Menu and
 * toolbar clicks meet in the same show methods, which share the global mode flags; child windows
 * are asked to close before a command runs, and a refusal stops it. An event filter brings in the
 * clicks and resizes of widgets that have no handler of their own here. Closing asks about unsaved
 * work, then about the exit, and only then releases the database.
 */
#include "shell/MDIMain.h"

#include "controls/Placement.h"
#include "controls/cmd.h"
#include "platform/client/QorClientData.h"
#include "platform/menu/SmartMenu.h"
#include "platform/os/Launcher.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/os/Settings.h"
#include "platform/Product.h"
#include "platform/SkipFailure.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NativeBackground.h"
#include "shell/Branding.h"
#include "shell/Components.h"
#include "shell/Config.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/HelpTexts.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowIcons.h"
#include "shell/WindowHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <memory>

namespace shell {

using platform::MsgBox;
using platform::menu::MenuTool;
using platform::menu::MenuTools;

namespace {

// Compared with EditionCode in whiteLabel(), which picks other social pages, another suite title,
// and leaves the help file commands without effect.
const QString kWhiteLabelEdition = QStringLiteral("QORPRODUCT130");

// Set at the start of the constructor and cleared by the destructor, so it is null when there is
// no window. It is kept apart from instance(), which is filled only once the constructor has
// returned: code that runs during loading must use this pointer, since MainWindow() would find
// instance() still empty and begin a second window.
MDIMain*& current()
{
    static MDIMain* m = nullptr;
    return m;
}

// Owns the window. Being a local static, it is created at first use and does not depend on the
// order in which source files are initialised.
std::unique_ptr<MDIMain>& instance()
{
    static std::unique_ptr<MDIMain> m;
    return m;
}

bool whiteLabel() { return EditionCode == kWhiteLabelEdition; }

// Settings read with their failures skipped.
QString setting(const QString& key)
{
    // A failed read looks the same as an empty setting to the caller, so each caller must have a
    // sensible course for empty text.
    try {
        return ReadSetting(key);
    } catch (...) {
        return {};
    }
}

// For messages only; files are opened through NativePath.
QString shownPath(const QString& path) { return QDir::toNativeSeparators(platform::NativePath(path)); }

QString properCase(const QString& text)
{
    // Lowers the whole text, then raises the first character after each space. "MAIN server"
    // becomes "Main Server", but "MAIN-SERVER" becomes "Main-server", because only white space
    // starts a new word.
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return out;
}

// The menu bar as SetMenu builds it.
struct MenuItem {
    const char* key;  // nullptr: separator
    const char* caption;
    // Names a picture by its key as SetMenu registers it; nullptr for an item without one.
    const char* image;
    // Handed to the tool as text with SetShortcutText; nullptr leaves the tool without one.
    const char* shortcut;
};
struct TopMenu {
    const char* key;
    const char* caption;
    // Passed on unchanged as the kind of the top tool in SetMenu.
    int kind;
    std::initializer_list<MenuItem> items;
};

const MenuItem kSeparator{nullptr, nullptr, nullptr, nullptr};

// Keys and order both matter. SmartMenu_ItemClick compares the keys exactly, including case, and
// SetMenu finds the Tools and Help menus by their positions 4 and 6, so a menu inserted before
// them means changing those numbers. The table is static because the lists in it only refer to
// their arrays.
const std::initializer_list<TopMenu>& menuTable()
{
    static const std::initializer_list<TopMenu> table = {
        {"mnumaster", "&Master", 107,
         {{"mnuclnt", "&Client Master", "cm", "Ctrl+M"}, kSeparator, {"EXIT", "E&xit", "exit", nullptr}}},
        {"mnuForm", "&Forms", 107,
         {{"mnuedit", "&Edit Original Forms", "edform", "Ctrl+E"}, kSeparator,
          {"mnufilled", "&Filled Forms", "filledform", "Ctrl+F"}, kSeparator,
          {"mnublank", "&Blank Forms", "blankform", "Ctrl+L"}}},
        {"mnucirc1", "&Circulars/Notification", 0,
         {{"mnucirc", "&Circulars", "circ", "Ctrl+U"}, {"mnunotif", "&Notification", "notif", "Ctrl+N"}}},
        {"mnuTools", "&Tools", 107,
         {{"mnuPad", "&Reminder Pad", nullptr, nullptr}, {"mnuPadReport", "&Reminder Report", nullptr, nullptr}}},
        {"mnuother", "&Others", 107,
         {{"mnugr", "Gold Rate", "gr", nullptr}, kSeparator, {"mnusr", "&Silver Rate", "sr", nullptr}, kSeparator,
          {"mnucii", "&Cost Inflation Index", "cii", nullptr}, kSeparator,
          {"mnuitsf", "&Income Tax Slab Form", "itsf", nullptr}}},
        {"mnuhelp", "&Help", 107,
         {{"mnucontents", "Contents...", "help", "F1"}, kSeparator,
          {"mnuShortcutKeys", "Shortcut Keys...", nullptr, nullptr},
          {"mnuWhatsNew", "What's New...", nullptr, nullptr}, {"mnumail", "Report a Bug...", nullptr, nullptr},
          {"mnuContactUs", "Contact Us...", nullptr, nullptr},
          {"mnuabout", "About Form Manager...", nullptr, nullptr},
          {"mnuCheckforUpgrades", "Check for Updates...", nullptr, nullptr},
          {"mnuknowledgebase", "Knowledgebase...", nullptr, nullptr},
          {"mnutroubleshooter", "Troubleshooter...", nullptr, nullptr}, kSeparator,
          {"mnuGenerateSystemReport", "Generate System Report...", nullptr, nullptr}}},
    };
    return table;
}

// One key for each icon that buildWindow draws, in the same order. SetMenu reads entries 0 to 9
// for images 1 to 10, so this must hold ten.
const char* const kImageKeys[] = {"cm", "blankform", "filledform", "edform", "exit",
                                  "help", "tool", "QorWord", "circ", "notif"};

// Toolbar buttons: tool tip and picture index.
struct ToolbarButton {
    const char* text;
    // Counts from 1 into the window's icons, separately from the button's own position.
    int picture;
};
// The order here is the button number that Toolbar1_ButtonClick switches on. The fifth button, for
// example, is Circulars and arrives there as 5, though its picture is number 9.
const ToolbarButton kToolbar[] = {
    {"Open Client Master", 1},   {"Open Blank Forms", 2},         {"Open Filled Document", 3},
    {"Edit Original Form", 4},   {"Click for Open Circular", 9},  {"Click for Open Notification", 10},
    {"Qor Tools", 7},            {"Qor Word Editor", 8},          {"Help", 6},
    {"Exit", 5},
};

// Turns nullptr into an empty string, so that table entries without an image or shortcut can go
// through the same calls.
QString ls(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

}  // namespace

// ---------------------------------------------------------------- instance

MDIMain& MainWindow()
{
    // The window is made at the first call and again after ReleaseMainWindow.
    if (!instance()) {
        instance() = std::make_unique<MDIMain>();
        // Widgets must go before the application object does, not at exit.
        static bool hooked = false;
        // The routine is registered once, however often the window is released and made again; it
        // resets whatever instance() holds at that time.
        if (!hooked) {
            hooked = true;
            qAddPostRoutine([] { instance().reset(); });
        }
    }
    return *instance();
}

// Never creates a window: the result is null before the first one and after its release.
MDIMain* CurrentMainWindow() { return current(); }

QWidget* FindWindowByName(const QString& objectName)
{
    // Child windows are searched before top-level ones, so a child wins when both carry the name.
    // The match is on the object name, not the title, and the result is null when nothing matches.
    if (MDIMain* main = CurrentMainWindow())
        for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == objectName) return sub->widget();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName) return w;
    return nullptr;
}

// Destroys the window at once, so a reference obtained earlier from MainWindow() must not be used
// afterwards.
void ReleaseMainWindow() { instance().reset(); }

// ---------------------------------------------------------------- building

MDIMain::MDIMain()
{
    // Comes first so that code called while the window is built and loaded can already find it
    // through CurrentMainWindow().
    current() = this;
    buildWindow();
    // Has to follow buildWindow(), since it uses the MDI area, the panels, the menu and the
    // client-data control made there.
    MDIForm_Load();
}

MDIMain::~MDIMain()
{
    // Cleared only if it still points here, so that the end of one window does not wipe out the
    // pointer to another.
    if (current() == this) current() = nullptr;
    // The menu's tools go before the bar's popups.
    delete smartMenu_;
}

void MDIMain::buildWindow()
{
    setObjectName(QStringLiteral("MDIMain"));
    setWindowIcon(DrawWindowIcon());
    // Icon n lies at position n - 1. They are drawn before the toolbar and the menu, which both
    // take their pictures from this list.
    for (int i = 1; i <= 10; ++i) images_ << DrawMenuIcon(i);

    smartMenu_ = new platform::menu::SmartMenu(this);
    setMenuBar(smartMenu_);
    connect(smartMenu_, &platform::menu::SmartMenu::ItemClick, this,
            [this](MenuTool* tool) { SmartMenu_ItemClick(tool); });

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MDIClient"));
    mdiArea_->setBackground(platform::OleColor(platform::vbApplicationWorkspace));
    // Clicks and resizes of the free area arrive at the viewport, not at the area itself, so the
    // filter has to sit here. eventFilter uses mdiArea_ without a test, which holds because it is
    // assigned before any filter is installed.
    mdiArea_->viewport()->installEventFilter(this);
    setCentralWidget(mdiArea_);

    buildToolbar();
    buildStatusBar();

    // Hidden boxes: the background bitmap, and the client-data control.
    pic1_ = new QLabel(this);
    pic1_->setObjectName(QStringLiteral("Pic1"));
    pic1_->setPixmap(QPixmap::fromImage(BackgroundBitmap()));
    pic1_->hide();
    picture2_ = new QWidget(this);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    picture2_->hide();
    clientData_ = new platform::client::QorClientData(picture2_);
}

void MDIMain::buildToolbar()
{
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(24, 24));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Together with the context menu policy below, this takes away the usual ways for the user to
    // hide the toolbar.
    toolbar_->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    setContextMenuPolicy(Qt::NoContextMenu);

    int index = 1;
    for (const ToolbarButton& b : kToolbar) {
        // value() gives an empty icon for a number out of range where an index operator would not
        // check.
        QAction* a = toolbar_->addAction(images_.value(b.picture - 1), QString::fromUtf8(b.text));
        a->setObjectName(QStringLiteral("Toolbar1Button%1").arg(index));
        a->setToolTip(QString::fromUtf8(b.text));
        // Holds this button's number for the lambda, which captures it by value; index itself
        // moves on with the loop.
        const int i = index++;
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i); });
    }

    // The social links and the empty box keep to the right end of the toolbar.
    auto* spacer = new QWidget(toolbar_);
    // The expanding spacer takes up all the spare width and so pushes what is added after it to
    // the right.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);

    imgsocial_ = new QWidget(toolbar_);
    imgsocial_->setObjectName(QStringLiteral("imgsocial"));
    auto* row = new QHBoxLayout(imgsocial_);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    label1_ = new QLabel(QStringLiteral("Follow us on"), imgsocial_);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter watches it and calls Label1_Click on a left
    // release.
    label1_->installEventFilter(this);
    row->addWidget(label1_);
    // The system's own buttons, without caption, each with its picture.
    auto socialButton = [&](const char* name, bool facebook) {
        // The empty rectangle is enough here, because the row layout places the button and
        // setFixedSize below gives its size.
        auto* b = controls::PlaceButton(imgsocial_, QString::fromLatin1(name), QString(), QRect());
        b->SetPictureNormal(controls::Picture::FromIcon(DrawSocialIcon(facebook).pixmap(20, 20).toImage()));
        b->setFixedSize(26, 26);
        // The button has no caption, so assistive programs need this name to announce it.
        b->setAccessibleName(facebook ? QStringLiteral("Facebook") : QStringLiteral("Twitter"));
        row->addWidget(b);
        return b;
    };
    cmdfacebook_ = socialButton("cmdfacebook", true);
    cmdtwitter_ = socialButton("cmdtwitter", false);
    connect(cmdfacebook_, &controls::cmd::Click, this, [this] { cmdfacebook_Click(); });
    connect(cmdtwitter_, &controls::cmd::Click, this, [this] { cmdtwitter_Click(); });
    toolbar_->addWidget(imgsocial_);

    picture1_ = new QWidget(toolbar_);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFixedWidth(8);
    toolbar_->addWidget(picture1_);
}

void MDIMain::buildStatusBar()
{
    stBar_ = new QStatusBar(this);
    stBar_->setObjectName(QStringLiteral("StBar"));
    stBar_->setSizeGripEnabled(false);
    setStatusBar(stBar_);
    // Shares of the width, one for each panel made below: the first panel grows three times as
    // fast as the last two.
    const int stretch[] = {3, 2, 1, 1};
    for (int i = 1; i <= 4; ++i) {
        auto* panel = new QLabel(stBar_);
        panel->setObjectName(QStringLiteral("StBarPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(60);
        // Double clicks on a panel are noticed by eventFilter, which takes the panel number from
        // the place in panels_; the order of adding is therefore part of the contract.
        panel->installEventFilter(this);
        stBar_->addWidget(panel, stretch[i - 1]);
        panels_ << panel;
    }
}

// Panels count from 1. A number out of range gives null, and the two methods below rely on that:
// PanelText then returns empty text and SetPanelText does nothing.
QLabel* MDIMain::Panel(int panel) const { return panels_.value(panel - 1); }
QString MDIMain::PanelText(int panel) const { return Panel(panel) ? Panel(panel)->text() : QString(); }
void MDIMain::SetPanelText(int panel, const QString& text)
{
    if (QLabel* p = Panel(panel)) p->setText(text);
}

// Counts from 1 like the panels; a number outside the list gives an empty icon.
QIcon MDIMain::ImageList1(int index) const { return images_.value(index - 1); }

namespace {

// A newly opened child window takes the keyboard, as a new window does: its
// first control that takes the focus by tab gets it (the keys of the window,
// F3 and Esc among them, work before any click into it).
void GiveKeyboard(QMdiArea* area, QMdiSubWindow* sub)
{
    // Made active first, so that the focus is then set inside the active child window.
    area->setActiveSubWindow(sub);
    QWidget* window = sub->widget();
    // A window that has already put the focus on one of its controls while showing keeps its
    // choice.
    if (!window || window->isAncestorOf(QApplication::focusWidget())) return;
    QWidget* next = window->nextInFocusChain();
    // The focus chain is a ring, so the walk ends when it is back at the window; the guard bounds
    // it should it never get there. Controls that are hidden, disabled or not reachable by Tab are
    // passed over.
    for (int guard = 0; next && next != window && guard < 10000; next = next->nextInFocusChain(), ++guard)
        if (window->isAncestorOf(next) && next->isVisibleTo(window) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    // With no suitable control, the window itself takes the focus so that its keys still work.
    window->setFocus(Qt::OtherFocusReason);
}

}  // namespace

QMdiSubWindow* MDIMain::ShowChildWithoutControlBox(QWidget* window)
{
    QMdiSubWindow* sub = mdiArea_->addSubWindow(window);
    // Closing deletes the subwindow and its content, so the returned pointer is good only while
    // the window is open.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // With the customize hint only the parts named are shown: a title bar, but no system menu and
    // no buttons. The flags are set before the window is shown.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->show();
    sub->show();
    GiveKeyboard(mdiArea_, sub);
    return sub;
}

QMdiSubWindow* MDIMain::ShowChildWithoutControlBox(QWidget* window, std::function<void()> activated)
{
    QMdiSubWindow* sub = ShowChildWithoutControlBox(window);
    // The window is the context object, so the connection ends with it and the callback cannot run
    // for a deleted window. It is made after the window is shown, so an activation during that
    // first call is not reported.
    connect(mdiArea_, &QMdiArea::subWindowActivated, window,
            [sub, activated = std::move(activated)](QMdiSubWindow* active) {
                // The signal comes for every subwindow, and with null when none is active, so only
                // this one's activation is passed on.
                if (active == sub) activated();
            });
    return sub;
}

QMdiSubWindow* MDIMain::AddChildWindow(QWidget* window)
{
    // Unlike ShowChildWithoutControlBox, this leaves the subwindow its default frame and buttons;
    // it is also deleted on close.
    QMdiSubWindow* sub = mdiArea_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    GiveKeyboard(mdiArea_, sub);
    return sub;
}

void MDIMain::ShowMaximized()
{
    // Mapped in the background's colour, never black before the first paint.
    platform::SetNativeBackground(this, platform::OleColor(kPic1BackColor));
    showMaximized();
}

// ---------------------------------------------------------------- load

void MDIMain::MDIForm_Load()
{
    unsigned colour = 0;
    // Without a configured colour the workspace colour from buildWindow stays. Either is covered
    // by the picture once DrawBackground finds the area high enough.
    if (FormStyleColour(colour)) mdiArea_->setBackground(platform::OleColor(colour));

    LoadBrandingPicture(QStringLiteral("WALLPAPER"), this);
    // Loaded before windowIcon() is read below for the editor's host information.
    LoadBrandingPicture(QStringLiteral("ICON"), this);

    // A failed connection must not stop the start-up, so it passes without a message. The Alt
    // gesture in MDIForm_MouseDown makes the same call with true in place of false and does report
    // a failure.
    try {
        clientData_->ConnectClientData(ServerName, DatabaseName, DatabaseUser, false,
                                       QStringLiteral("Password=") + DatabasePassword + QStringLiteral("|Port=") +
                                           ServerPort);
    } catch (const std::exception&) {
        // Nothing relies on a result of the client-data control.
    }
    // Panel 2 is also the one that offers the connection details on a double click.
    SetPanelText(2, QStringLiteral("SERVER : ") + ServerName);

    const QString title = platform::AppTitle();
    // The last argument is true when the program runs under a title other than the product's own
    // name.
    MainComponents::Current().SetEditorHostInfo(title, windowIcon(), title != platform::ProductName());

    setWindowTitle(QStringLiteral("Form Manager"));
    SetPanelText(4, QStringLiteral("Version : ") + RunningVersion());
    SetMenu();
}

void MDIMain::SetMenu()
{
    using namespace platform::menu;
    MenuImages& images = smartMenu_->Images();
    // Pictures are numbered first and get their keys in the loop below; the menu items name them
    // by those keys.
    for (int i = 1; i <= 10; ++i) images.AddImage(i, images_.value(i - 1));
    for (int i = 1; i <= 10; ++i)
        if (MenuImage* image = images.ImageAt(i)) image->SetImageKey(QString::fromLatin1(kImageKeys[i - 1]));

    MenuTools& bar = smartMenu_->Tools();
    // All top menus are added first and then found again by position, which works because both
    // loops walk the same table in the same order.
    for (const TopMenu& top : menuTable()) bar.AddTool(0, ls(top.key), ls(top.caption), top.kind);
    int position = 1;
    for (const TopMenu& top : menuTable()) {
        MenuTool* menu = bar.ToolAt(position++);
        // The position has already moved on, so skipping a missing menu does not put the later
        // ones out of step.
        if (!menu) continue;
        for (const MenuItem& item : top.items) {
            if (!item.key) {
                menu->SubTools().AddTool(0, QString(), QString(), ddTTSeparator);
                continue;
            }
            MenuTool* tool = menu->SubTools().AddTool(0, ls(item.key), ls(item.caption), ddTTMenuItem, ls(item.image));
            if (tool && item.shortcut) tool->SetShortcutText(ls(item.shortcut));
        }
    }
    // The Tools menu exists but cannot be reached.
    if (MenuTool* tools = bar.ToolAt(4)) tools->SetToolVisible(false);
    // Only the exact text "NO" hides the item. A setting that is empty or cannot be read leaves it
    // visible.
    if (setting(QStringLiteral("mnuGenerateSystemReport")) == u"NO")
        if (MenuTool* help = bar.ToolAt(6))
            if (MenuTool* report = help->SubTools().ToolAt(QStringLiteral("mnuGenerateSystemReport")))
                report->SetToolVisible(false);
}

// ---------------------------------------------------------------- commands

void MDIMain::showClientMaster() { OpenRegisteredWindow(QStringLiteral("FrmClientApp")); }

void MDIMain::showEditOriginalForms(const QString* caption)
{
    // The mode flags are in place before the window is opened. Together with the interface call
    // below they tell this use of "frmform" from the one in showBlankForms.
    DirectMode = true;
    edform = true;
    ClientMode = false;
    if (!UnloadAllChildForms(mdiArea_)) return;
    QWidget* w = OpenRegisteredWindow(QStringLiteral("frmform"));
    if (!w) return;
    // The window is opened by its registered name and known only as a QWidget, so the cast finds
    // out whether it offers the modes; if it does not, the step is left out.
    if (auto* modes = dynamic_cast<FormsWindowModes*>(w)) modes->OfferModification();
    // The menu passes its caption as the title; the toolbar passes null and the window keeps its
    // own.
    if (caption) w->setWindowTitle(*caption);
}

void MDIMain::showFilledForms(const QString* caption)
{
    edform = false;
    ClientMode = true;
    DirectMode = false;
    // Stops when a child window refuses to close; the list is then not opened.
    if (!UnloadAllChildForms(mdiArea_)) return;
    QWidget* w = OpenRegisteredWindow(QStringLiteral("frmList"));
    if (w && caption) w->setWindowTitle(*caption);
}

void MDIMain::showBlankForms(const QString* caption)
{
    edform = false;
    ClientMode = false;
    if (!UnloadAllChildForms(mdiArea_)) return;
    // A window that did not open does not end the method, so DirectMode is set below in that case
    // too. Only a refused close above skips it.
    if (QWidget* w = OpenRegisteredWindow(QStringLiteral("frmform"))) {
        if (auto* modes = dynamic_cast<FormsWindowModes*>(w)) modes->OfferBlankFormsOnly();
        if (caption) w->setWindowTitle(*caption);
    }
    // Set after the window shows, as the command always did.
    DirectMode = true;
}

void MDIMain::showCirculars(bool notifications)
{
    QWidget* w = OpenRegisteredWindow(QStringLiteral("frmCirculars"));
    // Circulars and notifications share one window, which opens for circulars and is switched over
    // only when notifications are wanted.
    if (!w || !notifications) return;
    if (auto* kind = dynamic_cast<CircularsWindowKind*>(w)) kind->ShowNotifications();
}

void MDIMain::openRateDocument(const QString& fileName)
{
    if (!UnloadAllChildForms(mdiArea_)) return;
    const QString path = TemplateRoot() + QStringLiteral("\\Reports\\Others\\") + fileName;
    // Tested first so that an absent document gives a short message and the editor is left alone.
    if (!platform::FileExists(path)) {
        MsgBox(QStringLiteral("File Not Found"), platform::vbInformation);
        return;
    }
    // An exception must not leave through Qt's event handling, so a failure of the editor ends
    // here as a message.
    try {
        MainComponents::Current().OpenInEditor(platform::NativePath(path));
    } catch (const std::exception& e) {
        platform::ShowFailure(e, platform::vbCritical);
    }
}

void MDIMain::IncomeTaxSlabForm()
{
    const QString path = TemplateRoot() + QStringLiteral("\\Reports\\Excel\\Rate Chart.xls");
    try {
        if (!platform::FileExists(path)) {
            MsgBox(QStringLiteral("File Not Found"), platform::vbInformation);
            return;
        }
        // The desktop's spreadsheet program opens the workbook and keeps it for the user.
        const QString workbook = platform::NativePath(path);
        // Receives the launcher's explanation, which goes into the text of the error thrown below.
        // The throw leads to the handler at the end, so such a failure is shown there with the
        // method's name added.
        QString error;
        if (!platform::Launcher::Current().Open(workbook, &error))
            throw platform::Error(platform::NotOpenedText(workbook, error));
    } catch (const platform::Error& e) {
        MsgBox(e.description() + QStringLiteral("\r\nError in IncomeTaxSlabForm"), platform::vbCritical);
    }
}

void MDIMain::runHelp(const QString& path) { OpenHelpFile(path); }

void MDIMain::openAddress(const QString& address) { platform::OpenOrSay(address); }

QString MDIMain::MakerAddress(const QString& key)
{
    // Built once, at the first call. A value stored under "Links" takes precedence over these
    // defaults, and a key that is in neither place gives empty text.
    static const QHash<QString, QString> defaults = {
        {QStringLiteral("HomePage"), QStringLiteral("https://www.qorsoftware.example/")},
        {QStringLiteral("ContactPage"), QStringLiteral("https://www.qorsoftware.example/contact")},
        {QStringLiteral("SupportSite"), QStringLiteral("https://support.qorsoftware.example")},
        {QStringLiteral("TwitterPage"), QStringLiteral("https://twitter.com/qorsoftware")},
        {QStringLiteral("FacebookPage"), QStringLiteral("https://www.facebook.com/qorsoftware")},
        {QStringLiteral("EditionTwitterPage"), QStringLiteral("https://twitter.com/wexaorlind")},
        {QStringLiteral("EditionFacebookPage"), QStringLiteral("https://www.facebook.com/wexaorlind")},
        {QStringLiteral("UpdaterDownload"), QStringLiteral("https://www.qorsoftware.example/downloads/update.exe")},
    };
    return platform::GetSetting(kProductKey, QStringLiteral("Links"), key, defaults.value(key));
}

QString MDIMain::AboutTitle()
{
    // The edition matters only in suite mode; otherwise the application's own title is used.
    if (SuiteMode) return whiteLabel() ? QStringLiteral("WEXA-ORLIND") : QStringLiteral("VANTORIX");
    return platform::AppTitle();
}

void MDIMain::SmartMenu_ItemClick(MenuTool* tool)
{
    MainComponents& components = MainComponents::Current();
    // A null tool gives an empty key, which matches no command below.
    const QString key = tool ? tool->ToolKey() : QString();
    // A reference document replaces the editor's: a changed one there is asked
    // about before the child windows close, so that Cancel leaves every window as it was.
    const bool toEditor = key == u"mnugr" || key == u"mnusr" || key == u"mnucii";
    // Returning here leaves all windows open, because nothing has been closed yet.
    if (toEditor && !components.OfferToSaveEditorChanges()) return;
    // A child window that keeps unsaved work (Cancel at its question) stops the command.
    if (!UnloadAllChildForms(mdiArea_)) return;
    // Comes after the closing above, so a click without a tool still closes the child windows.
    if (!tool) return;
    // Takes out the mnemonic mark, so "&Edit Original Forms" becomes the title "Edit Original
    // Forms".
    const QString caption = tool->ToolCaption().remove(u'&');

    // The keys are those of menuTable(), compared with their case; a key without a branch does
    // nothing beyond the closing above.
    if (key == u"mnuclnt") {
        showClientMaster();
    } else if (key == u"mnuedit") {
        showEditOriginalForms(&caption);
    } else if (key == u"mnufilled") {
        showFilledForms(&caption);
    } else if (key == u"mnublank") {
        showBlankForms(&caption);
    } else if (key == u"mnucirc") {
        showCirculars(false);
    } else if (key == u"mnunotif") {
        showCirculars(true);
    } else if (key == u"mnugr") {
        openRateDocument(QStringLiteral("GoldRate.qor"));
    } else if (key == u"mnusr") {
        openRateDocument(QStringLiteral("SilverRate.qor"));
    } else if (key == u"mnucii") {
        openRateDocument(QStringLiteral("CostInflationIndex.qor"));
    } else if (key == u"mnuitsf") {
        if (!UnloadAllChildForms(mdiArea_)) return;
        IncomeTaxSlabForm();
    } else if (key == u"EXIT") {
        // Goes through closeEvent, so the questions about the editor and the exit are still asked.
        close();
    } else if (key == u"mnucontents") {
        if (whiteLabel()) return;
        QString folder = platform::ParentFolderOf(platform::Locations::ProgramFolder());
        // The suite keeps its help one level higher. With the program in C:\A\B\C, the Help folder
        // is looked for in C:\A\B, and in suite mode in C:\A.
        if (SuiteMode) folder = platform::ParentFolderOf(folder);
        runHelp(folder + QStringLiteral("\\Help\\Yav_Form_Manager.chm"));
    } else if (key == u"mnuShortcutKeys") {
        components.ShowShortcutKeys();
    } else if (key == u"mnuWhatsNew") {
        components.ShowWhatsNew();
    } else if (key == u"mnumail") {
        components.ReportBug();
    } else if (key == u"mnuContactUs") {
        // An address in the settings replaces the maker's contact page; a failed read counts as
        // empty and falls back to that page.
        const QString own = setting(QStringLiteral("Contactus"));
        openAddress(own.isEmpty() ? MakerAddress(QStringLiteral("ContactPage")) : own);
    } else if (key == u"mnuabout") {
        components.ShowAbout(AboutTitle(), RunningVersion());
    } else if (key == u"mnuCheckforUpgrades") {
        // Under any other title the command ends without a message.
        if (platform::AppTitle() != platform::ProductName()) return;
        const QString updater = platform::ParentFolderOf(DataPath) + QStringLiteral("\\Qor Support\\update.exe");
        // The updater receives a single argument made of three parts joined by "|": program
        // folder, program tag and running version. The system report below is given the same
        // string.
        if (platform::FileExists(updater))
            platform::StartOrSay(
                platform::NativePath(updater),
                {platform::Locations::ProgramFolder() + QStringLiteral("|YavFORM|") + RunningVersion()},
                platform::WindowStyle::NormalFocus);
        else
            MsgBox(shownPath(updater) + QStringLiteral(" file does not exists"), platform::vbInformation);
    } else if (key == u"mnuknowledgebase") {
        // The added part begins with a slash, so a SupportSite setting should be stored without
        // one at its end.
        openAddress(MakerAddress(QStringLiteral("SupportSite")) +
                    QStringLiteral("/index.php?_m=knowledgebase&_a=view"));
    } else if (key == u"mnutroubleshooter") {
        openAddress(MakerAddress(QStringLiteral("SupportSite")) +
                    QStringLiteral("/index.php?_m=troubleshooter&_a=view"));
    } else if (key == u"mnuGenerateSystemReport") {
        components.GenerateSystemReport(
            platform::Locations::ProgramFolder() + QStringLiteral("|YavFORM|") + RunningVersion(), this);
    }
}

void MDIMain::Toolbar1_ButtonClick(int index)
{
    // the empty document replaces the editor's, as a reference document does
    if (index == 8 && !MainComponents::Current().OfferToSaveEditorChanges()) return;
    if (!UnloadAllChildForms(mdiArea_)) return;
    // The numbers are positions in kToolbar, not picture numbers. The null captions let the opened
    // windows keep their own titles.
    switch (index) {
    case 1: showClientMaster(); break;
    case 2: showBlankForms(nullptr); break;
    case 3: showFilledForms(nullptr); break;
    case 4: showEditOriginalForms(nullptr); break;
    case 5: showCirculars(false); break;
    case 6: showCirculars(true); break;
    case 7: {
        const QString tools = platform::ParentFolderOf(DataPath) + QStringLiteral("\\Qor Support\\Utility\\Qor Tools.exe");
        // A missing program is reported with the full path, so the user can see where it was
        // expected.
        if (platform::FileExists(tools))
            platform::StartOrSay(platform::NativePath(tools), {}, platform::WindowStyle::MinimizedFocus);
        else
            MsgBox(shownPath(tools) + QStringLiteral(" Not found."), platform::vbInformation);
        break;
    }
    case 8: MainComponents::Current().ShowEmptyEditor(); break;
    case 9:
        if (!whiteLabel())
            runHelp(platform::ParentFolderOf(DataPath) + QStringLiteral("\\Help\\Yav_Form_Manager.chm"));
        break;
    case 10: close(); break;
    default: break;
    }
}

void MDIMain::Label1_Click() { openAddress(MakerAddress(QStringLiteral("HomePage"))); }

void MDIMain::cmdtwitter_Click()
{
    openAddress(MakerAddress(whiteLabel() ? QStringLiteral("EditionTwitterPage") : QStringLiteral("TwitterPage")));
}

void MDIMain::cmdfacebook_Click()
{
    openAddress(MakerAddress(whiteLabel() ? QStringLiteral("EditionFacebookPage") : QStringLiteral("FacebookPage")));
}

// ---------------------------------------------------------------- status bar and gestures

QString MDIMain::ConnectionInfoText()
{
    // properCase is for display only: a server stored as "OFFICE" reads "Office". DataPath is
    // shown unchanged. The closing question is answered by the Yes/No box in StBar_PanelDblClick.
    const QString crlf = QStringLiteral("\r\n");
    const QString software = SuiteMode ? QStringLiteral("Vantorix")
                                       : QStringLiteral("Individual (") + platform::AppTitle() + u')';
    // Server, database and path only: the password never shows.
    return crlf + QStringLiteral("Software Type   \t: ") + software + crlf + QStringLiteral("Data Host       \t: ") +
           properCase(ServerName) + crlf + QStringLiteral("Database        \t: ") + properCase(DatabaseName) + crlf +
           QStringLiteral("Connection Path \t: [ ") + DataPath + QStringLiteral(" ]") + crlf + crlf +
           QStringLiteral("Do you want Browse connection Path ?");
}

void MDIMain::StBar_PanelDblClick(int panel)
{
    // Only the first two panels react. Panel 1 opens the list without touching the mode flags,
    // which showFilledForms does set.
    if (panel == 1) {
        if (!UnloadAllChildForms(mdiArea_)) return;
        OpenRegisteredWindow(QStringLiteral("frmList"));
    } else if (panel == 2) {
        // The second button, No, is the default, so pressing Enter at once does not open the
        // folder.
        const int answer = MsgBox(ConnectionInfoText(), platform::vbYesNo | platform::vbInformation |
                                                            platform::vbDefaultButton2);
        if (answer == platform::vbYes) platform::OpenOrSay(platform::NativePath(DataPath));
    }
}

bool MDIMain::hourglass() const
{
    // Either the application-wide override cursor or the window's own can show that the program is
    // busy; the mouse gestures are ignored meanwhile.
    const QCursor* over = QGuiApplication::overrideCursor();
    return (over && over->shape() == Qt::WaitCursor) || cursor().shape() == Qt::WaitCursor;
}

void MDIMain::MDIForm_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    if (hourglass()) return;
    if (button != Qt::RightButton) return;
    // Drops other modifier bits, such as the keypad's, which would make the exact comparisons
    // below fail.
    const Qt::KeyboardModifiers held =
        shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The match is exact: all three keys with the right button open the restore window, Alt alone
    // runs the database call, and any other combination does nothing.
    if (held == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        OpenRegisteredWindow(QStringLiteral("FrmDataRestore"));
    } else if (held == Qt::AltModifier) {
        try {
            clientData_->ConnectClientData(ServerName, DatabaseName, DatabaseUser, true,
                                           QStringLiteral("Password=") + DatabasePassword + QStringLiteral("|Port=") +
                                               ServerPort);
        } catch (const platform::Error& e) {
            ShowFailure(e, platform::vbCritical);
            // Leaves before the success message, which must follow only a call that did not throw.
            return;
        }
        MsgBox(QStringLiteral("Default Database successfully created!"), platform::vbInformation);
    }
}

bool MDIMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mdiArea_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Only a press on the free area counts; childAt finds a child window under the
            // pointer, and then the press is none of this method's business.
            if (!mdiArea_->viewport()->childAt(me->position().toPoint())) MDIForm_MouseDown(me->button(), me->modifiers());
        } else if (event->type() == QEvent::Resize) {
            // Skipped while minimized; changeEvent draws the background again when the window
            // comes back.
            if (!(windowState() & Qt::WindowMinimized)) DrawBackground();
        }
        // The events are only observed, so the MDI area still handles them itself.
        return false;
    }
    if (watched == label1_ && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Label1_Click();
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The cast pointer is only compared with the stored ones and never followed, so it does
        // not matter that the watched object may be no label. Anything but a panel gives -1.
        const int index = int(panels_.indexOf(static_cast<QLabel*>(watched)));
        if (index >= 0) {
            // The list counts from 0, the panels from 1. Returning true then keeps the double
            // click from going further.
            StBar_PanelDblClick(index + 1);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- background

QImage MDIMain::BackgroundBitmap()
{
    // Drawn at the first call and kept, since every resize of the area asks for it.
    static const QImage bitmap = [] {
        QImage img(1024, 768, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 1024, 768);
        g.setColorAt(0, QColor(233, 241, 252));
        g.setColorAt(1, QColor(188, 209, 240));
        p.fillRect(img.rect(), g);
        // A few faint pages, the forms library.
        p.setPen(QPen(QColor(150, 175, 215), 2));
        for (int i = 0; i < 5; ++i) {
            // Each page lies 46 to the right of and 30 below the one before. The fifth starts at
            // 784, 370 and ends at 1004, 660, still within the 1024 by 768 bitmap.
            const QRectF page(600 + i * 46, 250 + i * 30, 220, 290);
            p.setBrush(QColor(255, 255, 255, 120));
            p.drawRect(page);
            // Nine lines a page, at 40, 66 and so on to 248; the next, 274, would pass the limit
            // of 270.
            for (int y = 40; y < 270; y += 26)
                p.drawLine(QPointF(page.left() + 24, page.top() + y), QPointF(page.right() - 24, page.top() + y));
        }
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(54);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(40, 80, 150, 200));
        p.drawText(QRect(60, 120, 600, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Form Manager"));
        f.setPixelSize(20);
        f.setBold(false);
        p.setFont(f);
        p.setPen(QColor(60, 90, 140, 200));
        p.drawText(QRect(64, 200, 600, 40), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Forms, circulars and notifications for practitioners"));
        return img;
    }();
    return bitmap;
}

void MDIMain::DrawBackground()
{
    // A twip is 1/1440 inch. At 96 dots per inch a pixel is 15 twips, so 466 pixels (6990) fall
    // below the limit tested next and 467 (7005) reach it.
    const QSize area = mdiArea_->viewport()->size();
    // A client area lower than 7000 twips keeps the picture it has.
    if (platform::PixelsToTwipsY(area.height()) < 7000) return;
    QImage image(area, QImage::Format_RGB32);
    // The bitmap is drawn unscaled from the top left corner, so this colour shows wherever the
    // area is larger than 1024 by 768.
    image.fill(platform::OleColor(kPic1BackColor));
    {
        // The inner block ends the painter before the image is made into a brush.
        QPainter p(&image);
        p.drawImage(0, 0, BackgroundBitmap());
    }
    // The image is exactly as large as the viewport; a smaller one would be repeated as a tile.
    mdiArea_->setBackground(QBrush(image));
}

void MDIMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The viewport's own resize renews the background; the toolbar's boxes
    // follow the right edge through the toolbar's layout.
}

void MDIMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Resizes during the minimized state draw nothing, so the return from it has to renew the
    // picture.
    if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized)) DrawBackground();
}

// ---------------------------------------------------------------- exit

void MDIMain::MDIForm_Unload(bool& cancel)
{
    // A question over a minimized window could go unnoticed.
    if (windowState() & Qt::WindowMinimized) showMaximized();
    const int answer = MsgBox(QStringLiteral("Are you sure you want to exit from Form Manager"),
                              platform::vbYesNo | platform::vbQuestion);
    // Anything but Yes goes back through the reference before something has been released, so the
    // program can run on.
    if (answer != platform::vbYes) {
        cancel = true;
        return;
    }
    // The flush needs the connection and so comes before the close; its failure is skipped because
    // it must not hold up the exit. The utility and the editor are released before the connection
    // too.
    platform::SkipFailure([&] { FlushDatabase(); });
    ReleaseObjUtility();
    ReleaseObjEditor();
    if (ObjConnection().isOpen()) {
        ObjConnection().close();
        ReleaseObjConnection();
    }
}

void MDIMain::closeEvent(QCloseEvent* event)
{
    // Set once the exit has been confirmed and the database released. A further close event must
    // not ask again or repeat that work.
    if (closing_) {
        event->accept();
        return;
    }
    // The windows' own questions come over a window the user can see.
    if (windowState() & Qt::WindowMinimized) showMaximized();
    // The windows holding unsaved work ask their own questions first, and
    // Cancel in any of them keeps the program open, unasked: the editor (a
    // window of its own, asked first so that its Cancel leaves every child
    // window open), then each child window.
    if (ObjEditorExists() && !ObjEditor().CloseEditor()) {
        event->ignore();
        return;
    }
    if (!UnloadAllChildForms(mdiArea_)) {
        // An ignored event keeps the window open.
        event->ignore();
        return;
    }
    // The exit question comes last, after unsaved work is settled. Answering No keeps the program
    // running, but the child windows are closed by then.
    bool cancel = false;
    MDIForm_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    // Set before the other windows are closed below, so that a close request reaching this window
    // during that loop is accepted at once.
    closing_ = true;
    event->accept();
    // No window of the program is left.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) w->close();
}

}  // namespace shell
