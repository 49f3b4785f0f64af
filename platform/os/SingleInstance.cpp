#include "platform/os/SingleInstance.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTimer>

namespace platform {

namespace {
QString& scope()
{
    static QString s;
    return s;
}

// Never destroyed: a copy kept in a static may outlive every other static.
QList<SingleInstance*>& live()
{
    static auto* l = new QList<SingleInstance*>;
    return *l;
}
}  // namespace

void SingleInstance::SetScope(const QString& s) { scope() = s; }

QString SingleInstance::Desktop()
{
    // A Wayland desktop first: its X server (Xwayland) is only a helper.
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty()) return QStringLiteral("wayland:") + wayland;
    QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty()) {
        // ":0" and ":0.0" are screens of one display; the screen is no desktop of its own.
        static const QRegularExpression screen(QStringLiteral("\\.\\d+$"));
        display.remove(screen);
        if (display.startsWith(QStringLiteral("unix:"))) display.remove(0, 4);
        return QStringLiteral("x11:") + display;
    }
    const QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (!session.isEmpty()) return QStringLiteral("session:") + session;
    return QString();
}

QString SingleInstance::ServerName(const QString& key)
{
    QByteArray user = qgetenv("USER");
    if (user.isEmpty()) user = qgetenv("USERNAME");
    QByteArray id = QCryptographicHash::hash(user + '\0' + key.toLower().toUtf8() + '\0' + Desktop().toUtf8() +
                                                 '\0' + scope().toUtf8(),
                                             QCryptographicHash::Sha1)
                        .toHex();
    return QStringLiteral("yavform-") + QString::fromLatin1(id.left(16));
}

SingleInstance::SingleInstance(const QString& key, std::function<bool()> activate, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), key_(key), activate_(std::move(activate))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    listen();
    live().append(this);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, s, [this, s] {
                QByteArray req = s->readAll();
                if (req.startsWith("activate")) {
                    bool found = activate_ && activate_();
                    s->write(found ? "found\n" : "none\n");
                } else {
                    s->write("here\n");
                }
                s->flush();
            });
        }
    });
}

SingleInstance::~SingleInstance() { live().removeAll(this); }

bool SingleInstance::listening() const { return server_->isListening(); }

bool SingleInstance::listen()
{
    if (server_->isListening()) return true;
    const QString name = ServerName(key_);
    if (server_->listen(name)) return true;
    // The socket of a copy that crashed, hangs, or answered without a window
    // to show: this copy is the one a later start must find.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void SingleInstance::WithdrawAll()
{
    for (SingleInstance* i : live()) i->server_->close();
}

static QByteArray ask(const QString& key, const QByteArray& request, int timeoutMs)
{
    QLocalSocket s;
    s.connectToServer(SingleInstance::ServerName(key));
    if (!s.waitForConnected(timeoutMs)) return {};
    s.write(request);
    s.flush();
    // A nested loop rather than a blocking wait: the answering copy may be
    // this very process (tests), whose server needs the loop to answer.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&s, &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&s, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!s.canReadLine()) loop.exec();
    return s.readAll();
}

bool SingleInstance::OtherRunning(const QString& key) { return !ask(key, "ping\n", 1000).isEmpty(); }

bool SingleInstance::ActivateOther(const QString& key, int timeoutMs)
{
    return ask(key, "activate\n", timeoutMs).startsWith("found");
}

}  // namespace platform
