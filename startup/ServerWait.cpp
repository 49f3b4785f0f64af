#include "startup/ServerWait.h"

#include "platform/db/Connection.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace startup {

ServerWaitWindow::ServerWaitWindow(const QString& server)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ServerWait"));
    setWindowTitle(QStringLiteral("Waiting for the database server"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    lblWaiting_ = new QLabel(this);
    lblWaiting_->setObjectName(QStringLiteral("lblWaiting"));
    lblWaiting_->setText(
        QStringLiteral("Waiting for the database server %1 to answer...\n\n"
                       "If it does not answer within %2 seconds, the program says so.")
            .arg(server)
            .arg(platform::db::kReadWriteSeconds));
    lblWaiting_->setWordWrap(true);
    layout->addWidget(lblWaiting_);
    // Fits any screen from 800 x 600 up.
    setFixedWidth(460);
    adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        // Below the middle, so the splash's progress text stays in sight.
        move(g.center().x() - width() / 2, std::min(g.bottom() - height() - 40, g.center().y() + g.height() / 5));
    }
}

namespace {

QThreadPool& worker()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

}  // namespace

void RunShowingServerWait(const std::function<void()>& call, const QString& server)
{
    static int depth = 0;
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(app) || QThread::currentThread() != app->thread() || depth > 0) {
        call();
        return;
    }
    ++depth;
    struct Leave {
        ~Leave() { --depth; }
    } leave;

    QEventLoop loop;
    std::mutex m;
    std::condition_variable cv;
    bool finished = false;
    std::unique_ptr<ServerWaitWindow> window;
    QTimer::singleShot(kServerWaitShownAfterMs, &loop, [&] {
        window = std::make_unique<ServerWaitWindow>(server);
        window->show();
        window->raise();
    });
    std::exception_ptr failure;
    worker().start([&] {
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
        }
        // Quit first, then say finished: the loop outlives the quit it is sent.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        std::lock_guard<std::mutex> g(m);
        finished = true;
        cv.notify_one();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    std::unique_lock<std::mutex> g(m);
    cv.wait(g, [&] { return finished; });
    if (failure) std::rethrow_exception(failure);
}

ServerWaitShown::ServerWaitShown() { platform::db::SetBlockingRunner(RunShowingServerWait); }
ServerWaitShown::~ServerWaitShown() { platform::db::SetBlockingRunner(nullptr); }

}  // namespace startup
