// hexpack: packs a document into a protected container and unpacks one.
//
//   hexpack pack   [options] DOCUMENT CONTAINER
//   hexpack unpack [options] CONTAINER DOCUMENT     (DOCUMENT "-" writes to standard output)
//
// The password is the installation's container password unless
// --password-file names a file whose first line holds another one, or
// --password gives it (visible to other users in the process list).

#include "platform/Error.h"
#include "platform/os/Files.h"
#include "platform/utility/Container.h"
#include "platform/utility/ContainerPassword.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "hexpack: %s\n", qPrintable(message));
    return 1;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw platform::Error(QStringLiteral("cannot open %1: %2").arg(path, f.errorString()));
    QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw platform::Error(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    return b;
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    if (path == QStringLiteral("-")) {
        QFile out;
        // flushed here, so that a failure is not lost in the close
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            throw platform::Error(QStringLiteral("cannot write to standard output: ") + out.errorString());
        return;
    }
    platform::WriteChosenFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hexpack"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Packs a document into a protected container (.hex) or unpacks one."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("pack or unpack"));
    p.addPositionalArgument(QStringLiteral("input"), QStringLiteral("file to read"));
    p.addPositionalArgument(QStringLiteral("output"), QStringLiteral("file to write (\"-\": standard output, unpack only)"));
    QCommandLineOption passwordOpt(QStringLiteral("password"), QStringLiteral("container password"), QStringLiteral("text"));
    QCommandLineOption passwordFileOpt(QStringLiteral("password-file"),
                                       QStringLiteral("file whose first line is the container password"),
                                       QStringLiteral("file"));
    QCommandLineOption saltOpt(QStringLiteral("salt"), QStringLiteral("salt as 32 hex digits (pack; default random)"),
                               QStringLiteral("hex"));
    QCommandLineOption detOpt(QStringLiteral("deterministic"),
                              QStringLiteral("derive the nonce from the document, so equal input gives equal output (pack)"));
    p.addOption(passwordOpt);
    p.addOption(passwordFileOpt);
    p.addOption(saltOpt);
    p.addOption(detOpt);
    p.process(app);

    const QStringList args = p.positionalArguments();
    if (args.size() != 3 || (args[0] != QStringLiteral("pack") && args[0] != QStringLiteral("unpack"))) {
        std::fprintf(stderr, "%s", qPrintable(p.helpText()));
        return 2;
    }
    try {
        QString password;
        if (p.isSet(passwordFileOpt)) {
            QByteArray b = readAll(p.value(passwordFileOpt));
            int nl = b.indexOf('\n');
            if (nl >= 0) b.truncate(nl);
            if (b.endsWith('\r')) b.chop(1);
            password = QString::fromUtf8(b);
        } else if (p.isSet(passwordOpt)) {
            password = p.value(passwordOpt);
        } else {
            password = platform::ContainerPassword();
        }
        if (password.isEmpty()) return fail(QStringLiteral("the container password is empty"));

        if (args[0] == QStringLiteral("pack")) {
            if (args[2] == QStringLiteral("-")) return fail(QStringLiteral("a container is written to a file"));
            QByteArray salt;
            if (p.isSet(saltOpt)) {
                salt = QByteArray::fromHex(p.value(saltOpt).toLatin1());
                if (salt.size() != platform::container::kSaltSize)
                    return fail(QStringLiteral("--salt takes %1 hex digits").arg(2 * platform::container::kSaltSize));
            }
            platform::container::Packer packer(password, salt, p.isSet(detOpt));
            writeAll(args[2], packer.pack(readAll(args[1])));
        } else {
            writeAll(args[2], platform::container::UnpackFile(args[1], password));
        }
    } catch (const platform::Error& e) {
        return fail(e.description());
    }
    return 0;
}
