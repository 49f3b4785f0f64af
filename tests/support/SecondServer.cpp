#include "SecondServer.h"

#include <QProcess>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {
QString freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QString::number(probe.serverPort());
}

// What server.sh start says when another server holds the port.
constexpr int kPortTaken = 3;
}  // namespace

SecondServer::SecondServer() : dir_(QStringLiteral("/tmp/yav2nd.XXXXXX")), port_(freePort()) {}

SecondServer::~SecondServer() { stop(); }

int SecondServer::script(const QStringList& args, bool report)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(YAV_SOURCE_DIR "/scripts/server.sh")} + args);
    const bool ended = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit;
    const int code = ended ? p.exitCode() : -1;
    if (code != 0 && report)
        ADD_FAILURE() << "server.sh " << args.join(u' ').toStdString() << ": " << p.readAll().toStdString();
    return code;
}

bool SecondServer::start()
{
    const QString folder = dir_.path() + QStringLiteral("/server");
    // Each test program picks its free ports on its own, so until this server
    // first runs another one may take the port chosen for it: it moves to a
    // fresh port then, and never works on the other's server.
    for (int attempt = 0; !started_ && attempt < 3; ++attempt) {
        const int code = script({QStringLiteral("start"), folder, port_}, false);
        if (code == 0) return started_ = true;
        if (code != kPortTaken) break;  // a failure of its own, said below
        port_ = freePort();
    }
    const bool ok = script({QStringLiteral("start"), folder, port_}) == 0;
    started_ = started_ || ok;
    return ok;
}

bool SecondServer::stop() { return script({QStringLiteral("stop"), dir_.path() + QStringLiteral("/server")}) == 0; }

QString SecondServer::connectionString(const QString& database) const
{
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver}; SERVER=127.0.0.1; DATABASE=%1; UID=root; PWD=;Port=%2;OPTION=18475")
        .arg(database, port_);
}
