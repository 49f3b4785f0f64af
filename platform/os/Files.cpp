#include "platform/os/Files.h"

#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {
FileWriteHook& hook()
{
    static FileWriteHook h = nullptr;
    return h;
}

[[noreturn]] void failed(const QString& path, const QString& reason)
{
    throw Error(QStringLiteral("Cannot write %1: %2.").arg(QDir::toNativeSeparators(path), reason));
}

// Qt reports a short write as "Unknown error"; the system's reason is clearer
// ("File too large", "No space left on device").
QString reasonOf(const QSaveFile& f, int err)
{
    if (f.error() != QFileDevice::NoError && f.errorString() != u"Unknown error" && !f.errorString().isEmpty())
        return f.errorString();
    return err != 0 ? QString::fromLocal8Bit(std::strerror(err)) : f.errorString();
}
}  // namespace

void WriteFileWhole(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) failed(path, QStringLiteral("the folder %1 cannot be created").arg(folder));
    QSaveFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly)) failed(path, reasonOf(f, errno));
    errno = 0;
    // commit() does not notice a failure of the buffered tail that close()
    // writes (it would rename a cut-off file into place): flush first.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString reason = reasonOf(f, errno);
        f.cancelWriting();
        failed(path, reason);
    }
    if (hook()) hook()(path, 0);
    errno = 0;
    if (!f.commit()) failed(path, reasonOf(f, errno));
    if (hook()) hook()(path, 1);
}

void WriteChosenFile(const QString& path, const QByteArray& bytes)
{
    if (!QFileInfo(path).absoluteDir().exists()) failed(path, QStringLiteral("the folder does not exist"));
    WriteFileWhole(path, bytes);
}

void SetFileWriteHook(FileWriteHook h) { hook() = h; }

}  // namespace platform
