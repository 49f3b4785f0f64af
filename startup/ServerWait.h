#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace startup {

// The small window that says which database server the start-up waits for.
class ServerWaitWindow : public QWidget {
    Q_OBJECT
public:
    explicit ServerWaitWindow(const QString& server);
    QLabel* lblWaiting() const { return lblWaiting_; }

private:
    QLabel* lblWaiting_ = nullptr;
};

// How long a wait runs before the window shows, in milliseconds.
inline constexpr int kServerWaitShownAfterMs = 800;

// Runs a blocking call of the database layer on a worker thread while the
// window thread keeps the windows painted (input waits until the call is
// done); after kServerWaitShownAfterMs the waiting window shows until it ends.
// Off the window thread, or inside another such wait, the call runs directly.
void RunShowingServerWait(const std::function<void()>& call, const QString& server);

// For its lifetime the connections' blocking calls go through RunShowingServerWait.
class ServerWaitShown {
public:
    ServerWaitShown();
    ~ServerWaitShown();
    ServerWaitShown(const ServerWaitShown&) = delete;
    ServerWaitShown& operator=(const ServerWaitShown&) = delete;
};

}  // namespace startup
