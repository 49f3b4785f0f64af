#include "startup/FrmSplash.h"

#include "controls/Ambient.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Events.h"
#include "restore/RestorePoints.h"
#include "shell/Branding.h"
#include "shell/Components.h"
#include "shell/Config.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "startup/FormsDatabaseCheck.h"
#include "startup/InstanceAndVersion.h"
#include "startup/StartupSteps.h"
#include "startup/UpdateCheck.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QScreen>

namespace startup {

namespace {

int px(int twips) { return platform::TwipsToPixelsX(twips); }
int py(int twips) { return platform::TwipsToPixelsY(twips); }

QLabel* label(QWidget* parent, const char* name, const QString& family, double points, uint32_t colour, int x, int y,
              bool bold)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, platform::OleColor(colour));
    l->setPalette(p);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->move(px(x), py(y));
    return l;
}

// The built-in splash artwork.
QPixmap builtInPicture(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(22, 62, 120));
    g.setColorAt(0.55, QColor(96, 150, 210));
    g.setColorAt(1, QColor(240, 244, 250));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 60));
    for (int i = 0; i < 7; ++i) p.drawRect(size.width() - 150 + i * 12, 20 + i * 14, 110, 140);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 30, size.width(), 50), Qt::AlignHCenter, QStringLiteral("Form Manager"));
    return pm;
}

}  // namespace

void Frm_Splash::SetCaption(QLabel* l, const QString& caption)
{
    l->setProperty("Caption", caption);
    l->setText(controls::StripAccessKeyMarkers(caption));
    l->adjustSize();
}

// On top: a window manager covers the screen with a new window's frame a
// moment before the window shows, and the splash stays in sight until the
// main window has drawn itself.
Frm_Splash::Frm_Splash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Frm_Splash"));
    setFixedSize(px(6765), py(4605));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    Picture1_ = new QLabel(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setGeometry(0, 0, width(), height());
    Image1_ = new QLabel(Picture1_);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setGeometry(px(-30), py(-90), px(6810), py(4725));
    Image1_->setFrameShape(QFrame::Box);
    Image1_->setScaledContents(true);
    Image1_->setPixmap(builtInPicture(Image1_->size()));
    lblpName_ = label(Picture1_, "lblpName", QStringLiteral("Arial"), 12, 0x00FF0000u, 2040, 1710, true);
    lblName1_ = label(Picture1_, "lblName1", QStringLiteral("Arial"), 12, 0x00FFFFFFu, 2055, 1725, true);
    Lblprogress_ = label(Picture1_, "Lblprogress", QStringLiteral("Verdana"), 8.25, 0x000000C0u, 60, 3375, false);
    // The white caption lies behind the blue one, 15 twips lower right.
    lblName1_->stackUnder(lblpName_);
    Dir1_ = new QListWidget(Picture1_);
    Dir1_->setObjectName(QStringLiteral("Dir1"));
    Dir1_->hide();

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

Frm_Splash::~Frm_Splash() = default;

void Frm_Splash::progress(const QString& caption)
{
    SetCaption(Lblprogress_, caption);
    platform::DoEvents();
}

void Frm_Splash::Form_Load()
{
    shell::LoadBrandingPicture(QStringLiteral("SPLASH"), Image1_);
    SetCaption(Lblprogress_, QStringLiteral("FormManager"));
    const QString caption = shell::VendorLogoName + QStringLiteral(" Form Manager(Ver. ") + QString::number(shell::kVersionMajor) +
                            u'.' + QString::number(shell::kVersionMinor) + u'.' + QString::number(shell::kVersionRevision) + u')';
    SetCaption(lblpName_, caption);
    SetCaption(lblName1_, caption);
    show();
    raise();
    activateWindow();
    RegisterComponents();
    shell::ObjUtility().InitializeComponents(true);
    progress(QStringLiteral("Registering && Initializing Components..."));
    shell::ObjUtility().InitializeComponents(true);
    platform::DoEvents();
    progress(QStringLiteral("Checking LAN setting..."));
    shell::ReadLanSetting(shell::kProductKey);
    progress(QStringLiteral("Opening Database..."));
    shell::OpenConnection();
    progress(QStringLiteral("Checking Previous version..."));
    CheckDatabaseVersion();
    EnsureReminderPadTable();
    progress(QStringLiteral("Creating Restore point [Please wait]..."));
    restore::CreateDueRestorePoint();
    progress(QStringLiteral("Creating && Checking Database..."));
    CheckFormsDatabase();
    progress(QStringLiteral("Checking Version..."));
    CheckForUpdate(shell::kProductKey);
    LoadingDone = true;
    progress(QStringLiteral("Loading..."));
}

void Frm_Splash::Form_KeyDown(int, Qt::KeyboardModifiers shift)
{
    const auto mods = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ShiftModifier) shell::RestorePointPrompt = true;
}

void Frm_Splash::keyPressEvent(QKeyEvent* e)
{
    Qt::KeyboardModifiers mods = e->modifiers();
    // Shift itself pressed reports its own modifier on some platforms only.
    if (e->key() == Qt::Key_Shift) mods |= Qt::ShiftModifier;
    Form_KeyDown(e->key(), mods);
    QWidget::keyPressEvent(e);
}

void Frm_Splash::Form_Deactivate()
{
    if (LoadingDone) close();
}

void Frm_Splash::changeEvent(QEvent* e)
{
    // Held while the main window has not drawn itself: it takes the focus before.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && !property("HeldForMainWindow").toBool())
        Form_Deactivate();
    QWidget::changeEvent(e);
}

void Frm_Splash::Form_Unload()
{
    if (unloaded_) return;
    unloaded_ = true;
    shell::FlushDatabase();
}

void Frm_Splash::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    e->accept();
}

}  // namespace startup
