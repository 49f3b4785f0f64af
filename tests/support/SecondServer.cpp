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
}  // namespace

SecondServer::SecondServer() : dir_(QStringLiteral("/tmp/yav2nd.XXXXXX")), port_(freePort()) {}

SecondServer::~SecondServer() { stop(); }

bool SecondServer::script(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(YAV_SOURCE_DIR "/scripts/server.sh")} + args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "server.sh " << args.join(u' ').toStdString() << ": " << p.readAll().toStdString();
        return false;
    }
    return true;
}

bool SecondServer::start() { return script({QStringLiteral("start"), dir_.path() + QStringLiteral("/server"), port_}); }

bool SecondServer::stop() { return script({QStringLiteral("stop"), dir_.path() + QStringLiteral("/server")}); }

QString SecondServer::connectionString(const QString& database) const
{
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver}; SERVER=127.0.0.1; DATABASE=%1; UID=root; PWD=;Port=%2;OPTION=18475")
        .arg(database, port_);
}
