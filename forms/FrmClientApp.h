#pragma once
#include <QWidget>

namespace platform::client {
class ClientMaster;
}

// The client-master window: the client-master control over the whole window,
// connected to the program's server, database and data folder.
class FrmClientApp : public QWidget {
    Q_OBJECT
public:
    explicit FrmClientApp(QWidget* parent = nullptr);
    ~FrmClientApp() override;

    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void ClientMaster1_CloseRequested();

    platform::client::ClientMaster* ClientMaster1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool unloaded_ = false;
};

QWidget* OpenClientMaster();
