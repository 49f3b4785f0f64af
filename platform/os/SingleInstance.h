#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace platform {

// One running copy per user, desktop and product key. The running copy listens; a
// second copy asks it to bring its main window to the front. A copy that did not
// take the hand-over (none answered, or the one that did had nothing to show)
// takes the key over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `activate` restores and raises the main window; it answers whether there was one.
    SingleInstance(const QString& key, std::function<bool()> activate, QObject* parent = nullptr);
    ~SingleInstance() override;
    bool listening() const;
    // Listens under the key again, taking it over from whoever held it.
    bool listen();

    // This process is ending: its copies stop answering, so that a start made
    // meanwhile goes on by itself instead of handing over to a copy that goes.
    static void WithdrawAll();

    // Whether a copy answers under the key.
    static bool OtherRunning(const QString& key);
    // Asks the running copy to activate its main window; true when it did.
    static bool ActivateOther(const QString& key, int timeoutMs = 3000);
    static QString ServerName(const QString& key);
    // The desktop this copy shows on: the Wayland or X display, else the
    // login session; empty without any.
    static QString Desktop();
    // Separates worlds that must not see each other's copies (tests).
    static void SetScope(const QString& scope);

private:
    QLocalServer* server_;
    QString key_;
    std::function<bool()> activate_;
};

}  // namespace platform
