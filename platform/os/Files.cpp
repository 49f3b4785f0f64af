#include "platform/os/Files.h"

#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
QString reasonOf(const QFileDevice& f, int err)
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

namespace {
// Puts `from` in place as `to` unless `to` exists: 0, EEXIST, or the reason.
int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system without the no-replace rename (some network shares): a
    // hard link is refused just as atomically when the name is taken.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno == EEXIST || (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)) return errno;
    // Neither: the name is claimed by an exclusive create, then the whole
    // content moved over it (the claim is an empty file for a moment).
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return errno;
    ::close(fd);
    if (::rename(from.constData(), to.constData()) != 0) {
        const int err = errno;
        ::unlink(to.constData());
        return err;
    }
    return 0;
}
}  // namespace

bool CreateFileWhole(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) failed(path, QStringLiteral("the folder %1 cannot be created").arg(folder));
    if (info.exists()) return false;
    // A short name of its own (the document's may be as long as a name can be),
    // ending in random letters, so that no reader takes it for a document.
    QTemporaryFile f(folder + QStringLiteral("/.new.XXXXXX"));
    errno = 0;
    if (!f.open()) failed(path, f.errorString());
    // a new document gets the permissions any new file gets, not the temporary file's own
    static const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    ::fchmod(f.handle(), 0666 & ~mask);
    // on the disk before it takes its name, as QSaveFile does for a replaced file
    if (f.write(bytes) != bytes.size() || !f.flush() || ::fdatasync(f.handle()) != 0) failed(path, reasonOf(f, errno));
    if (hook()) hook()(path, 0);
    f.close();
    const int err = RenameNoReplace(QFile::encodeName(f.fileName()), QFile::encodeName(info.absoluteFilePath()));
    if (err == EEXIST) return false;
    if (err != 0) failed(path, QString::fromLocal8Bit(std::strerror(err)));
    f.setAutoRemove(false);
    if (hook()) hook()(path, 1);
    return true;
}

void WriteChosenFile(const QString& path, const QByteArray& bytes)
{
    if (!QFileInfo(path).absoluteDir().exists()) failed(path, QStringLiteral("the folder does not exist"));
    WriteFileWhole(path, bytes);
}

void SetFileWriteHook(FileWriteHook h) { hook() = h; }

}  // namespace platform
