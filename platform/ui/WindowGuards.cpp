#include "platform/ui/WindowGuards.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace platform {
namespace {

class Unminimiser : public QObject {
public:
    explicit Unminimiser(QWidget& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::WindowStateChange && window_.isMinimized())
            // After the manager has finished minimising: undone inside its own
            // state change, the window would stay minimised.
            QTimer::singleShot(0, this, [this] {
                if (!window_.isMinimized()) return;
                window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
                window_.show();
                window_.raise();
                window_.activateWindow();
            });
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void KeepUnminimised(QWidget& window)
{
    window.setWindowFlags((window.windowFlags() | Qt::CustomizeWindowHint) &
                          ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    window.installEventFilter(new Unminimiser(window));
}

}  // namespace platform
