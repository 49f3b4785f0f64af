#include "startup/StartSequence.h"

#include "platform/db/Connection.h"
#include "platform/Error.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/os/SingleInstance.h"
#include "platform/Product.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Fonts.h"
#include "shell/Components.h"
#include "shell/Config.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "startup/FormsDatabaseCheck.h"
#include "startup/FrmSplash.h"
#include "startup/InstanceAndVersion.h"
#include "startup/ServerWait.h"
#include "startup/UpdateCheck.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <memory>

namespace startup {

namespace {

const QString kSubscriptOutOfRange = QStringLiteral("Subscript out of range");
const QString kTypeMismatch = QStringLiteral("Type mismatch");

bool truthValue(const QString& field)
{
    if (field.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    if (field.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double v = field.toDouble(&ok);
    // "inf" and "nan" read as numbers here, but are no truth values.
    if (!ok || !std::isfinite(v)) throw platform::Error(kTypeMismatch, 13);
    return v != 0;
}

std::unique_ptr<platform::SingleInstance>& instance()
{
    static std::unique_ptr<platform::SingleInstance> i;
    return i;
}

// Closes the splash once the main window has drawn itself on the screen (or
// has the focus). Under a window manager show() only asks for the window: the
// manager maps it a while later (long on a busy machine), its frame covering
// the screen in black a moment before; a splash gone before that leaves the
// user a black screen.
class SplashCloser : public QObject {
public:
    SplashCloser(Frm_Splash* splash, QWidget* main) : QObject(splash), splash_(splash), main_(main)
    {
        splash_->setProperty("HeldForMainWindow", true);
        main_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const bool drawn = e->type() == QEvent::Paint && main_->windowHandle() && main_->windowHandle()->isExposed();
        if (watched == main_ && (drawn || e->type() == QEvent::WindowActivate)) {
            main_->removeEventFilter(this);
            // Queued: the painted picture reaches the screen when this paint returns.
            QTimer::singleShot(0, splash_, [s = splash_] {
                s->setProperty("HeldForMainWindow", false);
                s->Form_Deactivate();
            });
        }
        return false;
    }

private:
    Frm_Splash* splash_;
    QPointer<QWidget> main_;
};

void CloseSplashWhenShown(Frm_Splash* splash, QWidget* main)
{
    if (!main->windowHandle()) {
        splash->Form_Deactivate();
        return;
    }
    new SplashCloser(splash, main);
}

}  // namespace

bool RestoreMainWindow()
{
    // The window in front of this copy's own: its main window, or while the
    // start-up still runs, the splash or a box of a step.
    QWidget* target = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("MDIMain") && w->isVisible()) target = w;
    if (!target)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) { target = w; break; }
    if (target) {
        // Restoring goes back to the state before minimising (maximised or not).
        if (target->isMinimized()) target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
        for (int i = 0; i < 2; ++i) {
            target->raise();
            target->activateWindow();
        }
    }
    // Without a window to show, the later copy must not end: nothing would
    // tell the user where this one is.
    return target != nullptr;
}

void ReadCommandLine(const QString& text)
{
    const QStringList f = text.split(u',');
    auto field = [&](int i) -> const QString& {
        if (i >= f.size()) throw platform::Error(kSubscriptOutOfRange, 9);
        return f[i];
    };
    shell::DatabaseName = field(1);
    shell::ServerName = field(2);
    shell::DatabaseUser = field(3);
    shell::SuiteMode = truthValue(field(4));
    shell::DataPath = field(5);
    shell::EditionCode = field(9);
    field(10);
    if (f.size() >= 12) shell::DatabasePassword = f[11];
    if (f.size() >= 13) shell::ServerPort = f[12];
}

bool StartUp(const QString& argumentText)
{
    try {
        WriteVersionIni(shell::kProductKey);
        shell::SettingsFolder = platform::Locations::SystemFolder().toLower() + QStringLiteral("\\qorsetting");
        shell::VendorLogoName = shell::ReadSetting(QStringLiteral("VendorLogoName"));
        if (shell::VendorLogoName.isEmpty()) shell::VendorLogoName = QStringLiteral("Yav");
        shell::ProductTitle = shell::ReadSetting(QStringLiteral("ProductName"));
        if (shell::ProductTitle.isEmpty()) shell::ProductTitle = platform::ProductName();
        platform::SetAppTitle(shell::ProductTitle);

        if (platform::SingleInstance::OtherRunning(shell::kProductKey) && ActivatePreviousInstance()) return false;
        if (!instance()) instance() = std::make_unique<platform::SingleInstance>(shell::kProductKey, RestoreMainWindow);
        else instance()->listen();

        if (!argumentText.isEmpty()) ReadCommandLine(argumentText);
        // Every wait on the server keeps the windows painted and, when it lasts,
        // says which server it waits for.
        auto waitShown = std::make_unique<ServerWaitShown>();
        std::unique_ptr<Frm_Splash> splash;
        if (!shell::SuiteMode) {
            splash = std::make_unique<Frm_Splash>();
            splash->Form_Load();
        }
        shell::ObjUtility().SetEditionCode(shell::EditionCode);
        if (shell::SuiteMode) {
            CheckForUpdate(shell::kProductKey);
            shell::OpenConnection();
            CheckFormsDatabase();
        }
        // From the main window's load on, the windows run their statements as
        // they always did: events between them would let the splash go before
        // the main window is painted.
        waitShown.reset();
        QWidget* main = ShowMainWindow();
        // The splash goes when the main window has drawn itself; once closed
        // it deletes itself.
        if (splash) {
            splash->setAttribute(Qt::WA_DeleteOnClose);
            Frm_Splash* s = splash.release();
            if (s->isVisible()) CloseSplashWhenShown(s, main);
        }
        return true;
    } catch (const shell::ProgramEnd&) {
        return false;
    } catch (const std::exception& e) {
        // This copy ends: as with EndingMsgBox, later starts no longer hand over to it.
        platform::SingleInstance::WithdrawAll();
        platform::ShowFailure(e, platform::vbOKOnly);
        return false;
    }
}

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InstallScreenFonts();
    platform::db::EnsureOdbcSysIni();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (!StartUp(args.join(u' '))) return 0;
    return app.exec();
}

}  // namespace startup
