#pragma once
#include "shell/ChildWindow.h"
#include <QWidget>

namespace platform::client {
class ClientMaster;
}

namespace forms {

// The client-master window: the client-master control over the whole window,
// connected to the program's server, database and data folder.
class FrmClientApp : public shell::ChildWindow {
    Q_OBJECT
public:
    explicit FrmClientApp(QWidget* parent = nullptr);
    ~FrmClientApp() override;

    void Form_Load();
    void Form_Resize() override;
    void Form_Unload() override;
    void ClientMaster1_CloseRequested();

    platform::client::ClientMaster* ClientMaster1() const { return ClientMaster1_; }

protected:
    // Every road that closes the window (its Close, a main-window command,
    // the exit) first offers to save a changed client; Cancel keeps it open.
    void closeEvent(QCloseEvent* event) override;

private:
    platform::client::ClientMaster* ClientMaster1_ = nullptr;
};

QWidget* OpenClientMaster();

}  // namespace forms
