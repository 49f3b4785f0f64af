#include "forms/FrmClientApp.h"

#include "platform/Error.h"
#include "platform/client/ClientMaster.h"
#include "platform/SkipFailure.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "shell/ClientFields.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/WindowHelpers.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace forms {

FrmClientApp::FrmClientApp(QWidget* parent) : shell::ChildWindow(parent)
{
    setObjectName(QStringLiteral("FrmClientApp"));
    setWindowTitle(QStringLiteral("Client Master"));
    resize(792, 540);
    ClientMaster1_ = new platform::client::ClientMaster(this);
    // The control writes and reads the encoded columns with the system's own
    // expressions; each call derives the key afresh.
    ClientMaster1_->SetCodec({[](const QString& valueExpr) {
                                 QString v = valueExpr;
                                 return shell::EncodeFieldExpr(v, QStringLiteral("False"));
                             },
                             [] { return shell::DecodeClientColumns(QString(), QString(), 4); }});
    connect(ClientMaster1_, &platform::client::ClientMaster::CloseRequested, this,
            [this] { ClientMaster1_CloseRequested(); });
}

FrmClientApp::~FrmClientApp() = default;

void FrmClientApp::Form_Load()
{
    platform::SkipFailure([&] { ApplyFormStyle(this); });
    ClientMaster1_->SetBackColor(platform::ToOle(palette().color(QPalette::Window)));
    // The control needs the password and port too; they are not part of its
    // connection call and are never shown.
    ClientMaster1_->SetConnectionOptions(QStringLiteral("Password=") + shell::DatabasePassword + QStringLiteral("|Port=") +
                                        shell::ServerPort);
    try {
        ClientMaster1_->ConnectClientMaster(shell::ServerName, shell::DatabaseName, shell::DatabaseUser, shell::DataPath);
    } catch (const platform::Error& e) {
        platform::ShowFailure(e, platform::vbCritical);
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
    else showMaximized();
    Form_Resize();
}

void FrmClientApp::Form_Resize()
{
    const QRect inner = contentsRect();
    ClientMaster1_->setGeometry(0, 0, inner.width(), inner.height());
}

void FrmClientApp::closeEvent(QCloseEvent* event)
{
    if (!ClientMaster1_->MayDropChanges()) {
        event->ignore();
        return;
    }
    shell::ChildWindow::closeEvent(event);
}

void FrmClientApp::Form_Unload()
{
    platform::SkipFailure([&] { shell::FlushDatabase(); });
}

void FrmClientApp::ClientMaster1_CloseRequested()
{
    // Closed once the control's click has returned.
    QTimer::singleShot(0, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });
}

QWidget* OpenClientMaster()
{
    auto* w = new FrmClientApp;
    shell::MDIMain& main = shell::MainWindow();
    main.ShowChildWithoutControlBox(w);
    w->Form_Load();
    return w;
}

}  // namespace forms
