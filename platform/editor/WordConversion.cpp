#include "platform/editor/WordConversion.h"

#include "platform/Error.h"
#include "platform/os/Files.h"
#include "platform/os/Locations.h"
#include "platform/richtext/Rtf.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace platform {
namespace {

constexpr int kConvertTimeoutMs = 120000;
// A background LibreOffice is taken for a conversion only once it has had the
// time to start; before that a conversion starts one of its own.
constexpr qint64 kWarmUpMs = 4000;
// LibreOffice ends with 81 when it wants to be started again (its first start on a new profile).
constexpr int kRestartRequested = 81;

QString Folder() { return Locations::WindowsTempFolder() + QStringLiteral("/Word"); }

// Named by what makes the conversion: the document's path, size and time.
QString CachePath(const QString& path)
{
    const QFileInfo f(path);
    const QByteArray key = (f.canonicalFilePath() + u'\n' + QString::number(f.size()) + u'\n' +
                            QString::number(f.lastModified().toMSecsSinceEpoch()))
                               .toUtf8();
    return Folder() + u'/' + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".rtf");
}

// The office binary itself, beside the program the PATH gives (a launcher script).
QString OfficeBinary(const QString& office)
{
    const QString bin = QFileInfo(QFileInfo(office).canonicalFilePath()).absolutePath() + QStringLiteral("/soffice.bin");
    return QFileInfo(bin).isExecutable() ? bin : QString();
}

QString ProfileUrl(const QString& folder) { return QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded); }

QString ProfileArgument(const QString& folder) { return QStringLiteral("-env:UserInstallation=") + ProfileUrl(folder); }

// An office ended by a signal leaves its socket behind; one that nobody
// answers on any more is removed (LibreOffice itself would only at its next
// start on the same profile).
void RemoveStalePipe(const QString& profile)
{
    const QByteArray path = QFile::encodeName(OfficePipePath(profile));
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode)) return;
    sockaddr_un addr{};
    if (size_t(path.size()) >= sizeof addr.sun_path) return;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return;
    const bool answered = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(s);
    if (!answered) ::unlink(path.constData());
}

bool Run(const QString& program, const QStringList& args, QString* error)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.start();
    if (!p.waitForStarted(10000)) {
        *error = p.errorString();
        return false;
    }
    if (!p.waitForFinished(kConvertTimeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        *error = QStringLiteral("timed out");
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        if (error->isEmpty()) *error = QStringLiteral("exit code %1").arg(p.exitCode());
        return false;
    }
    return true;
}

// The background LibreOffice: headless, on a profile of its own, ended with
// the application (and by the system should the application die first).
class Spare : public QObject {
public:
    using QObject::QObject;
    ~Spare() override { stop(); }

    bool ready() const
    {
        return process_ && process_->state() == QProcess::Running && since_.elapsed() >= kWarmUpMs;
    }
    QString binary() const { return binary_; }
    QString profile() const { return Folder() + QStringLiteral("/profile"); }
    // The next conversion goes to it; it ends after that, and another starts.
    void take() { taken_ = true; }

    void start(const QString& binary)
    {
        if (process_ || stopping_) return;
        binary_ = binary;
        process_ = new QProcess(this);
        process_->setProgram(binary);
        process_->setArguments({ProfileArgument(profile()), QStringLiteral("--headless"), QStringLiteral("--invisible"),
                                QStringLiteral("--nologo"), QStringLiteral("--norestore"), QStringLiteral("--nodefault"),
                                QStringLiteral("--nolockcheck")});
        process_->setStandardOutputFile(QProcess::nullDevice());
        process_->setStandardErrorFile(QProcess::nullDevice());
        process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        connect(process_, &QProcess::finished, this, [this](int code) { ended(code); });
        connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) ended(-1);
        });
        since_.start();
        process_->start();
    }

    void stop()
    {
        stopping_ = true;
        if (QProcess* p = process_) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000)) {
                    p->kill();
                    p->waitForFinished(1000);
                }
            }
            delete process_.data();
            RemoveStalePipe(profile());
        }
        process_ = nullptr;
        taken_ = false;
        stopping_ = false;
    }

private:
    QPointer<QProcess> process_;
    QString binary_;
    QElapsedTimer since_;
    bool taken_ = false;
    bool stopping_ = false;
    int restarts_ = 0;

    void ended(int code)
    {
        if (!process_) return;
        process_->deleteLater();
        process_ = nullptr;
        RemoveStalePipe(profile());
        if (stopping_) return;
        if (code == kRestartRequested && restarts_ < 3) {
            ++restarts_;
            start(binary_);
        } else if (taken_) {
            taken_ = false;
            restarts_ = 0;
            start(binary_);
        }
    }
};

bool OnMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The background offices live on the main thread and end with the application.
Spare* TheSpare()
{
    static QPointer<Spare> spare;
    if (!OnMainThread()) return nullptr;
    if (!spare) spare = new Spare(QCoreApplication::instance());
    return spare;
}


bool ReadOutput(const QString& folder, const QString& path, QByteArray* rtf)
{
    QFile out(folder + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".rtf"));
    if (!out.open(QIODevice::ReadOnly)) return false;
    *rtf = out.readAll();
    return richtext::IsRtf(*rtf);
}

QStringList ConvertArguments(const QString& profile, const QString& outFolder, const QStringList& paths)
{
    QStringList args = {ProfileArgument(profile), QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                        QStringLiteral("rtf"), QStringLiteral("--outdir"), outFolder};
    for (const QString& p : paths) args << QFileInfo(p).absoluteFilePath();
    return args;
}

// Only a cache: a conversion that cannot be kept is made again next time.
void Keep(const QString& cachePath, const QByteArray& rtf)
{
    // whole or not at all: a cut one would be read as the document next time
    try {
        WriteFileWhole(cachePath, rtf);
    } catch (const Error&) {
    }
}

bool IsWordFile(const QFileInfo& f) { return f.suffix().compare(QStringLiteral("doc"), Qt::CaseInsensitive) == 0; }

// The other Word documents of a folder, converted by one LibreOffice in the
// background into the cache, once per folder and run: the forms of a category
// sit in one folder and are opened one after another.
class FolderBatch : public QObject {
public:
    using QObject::QObject;
    ~FolderBatch() override { stop(); }

    void start(const QString& office, const QString& folder)
    {
        if (process_ || done_.contains(folder)) return;
        done_.insert(folder);
        // named by what they are now: a document that changes meanwhile is not kept
        QStringList files;
        QSet<QString> names, twice;
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& f : entries)
            if (IsWordFile(f)) {
                if (names.contains(f.completeBaseName())) twice.insert(f.completeBaseName());
                names.insert(f.completeBaseName());
            }
        keys_.clear();
        for (const QFileInfo& f : entries) {
            if (!IsWordFile(f) || twice.contains(f.completeBaseName())) continue;  // their outputs would collide
            const QString key = CachePath(f.absoluteFilePath());
            if (QFile::exists(key)) continue;
            files << f.absoluteFilePath();
            keys_.append({f.completeBaseName(), key});
            if (files.size() >= kLimit) break;
        }
        if (files.isEmpty()) return;
        work_ = std::make_unique<QTemporaryDir>();
        if (!work_->isValid() || !QDir().mkpath(work_->path() + QStringLiteral("/out"))) return;
        process_ = new QProcess(this);
        process_->setProgram(office);
        process_->setArguments(ConvertArguments(work_->path() + QStringLiteral("/profile"), work_->path() + QStringLiteral("/out"), files));
        process_->setStandardOutputFile(QProcess::nullDevice());
        process_->setStandardErrorFile(QProcess::nullDevice());
        // a group of its own, so that the office it starts ends with it
        process_->setChildProcessModifier([] { ::setpgid(0, 0); });
        connect(process_, &QProcess::finished, this, [this] { finished(); });
        connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) finished();
        });
        process_->start();
    }

    void stop()
    {
        if (QProcess* p = process_) {
            if (p->state() != QProcess::NotRunning) {
                ::kill(-pid_t(p->processId()), SIGTERM);
                if (!p->waitForFinished(3000)) {
                    ::kill(-pid_t(p->processId()), SIGKILL);
                    p->waitForFinished(1000);
                }
            }
            delete process_.data();
            if (work_) RemoveStalePipe(work_->path() + QStringLiteral("/profile"));
        }
        process_ = nullptr;
        work_.reset();
    }

private:
    static constexpr int kLimit = 1000;
    QPointer<QProcess> process_;
    std::unique_ptr<QTemporaryDir> work_;
    QList<QPair<QString, QString>> keys_;  // output name, cache path
    QSet<QString> done_;

    void finished()
    {
        if (!process_) return;
        process_->deleteLater();
        process_ = nullptr;
        RemoveStalePipe(work_->path() + QStringLiteral("/profile"));
        for (const auto& [name, key] : keys_) {
            QFile out(work_->path() + QStringLiteral("/out/") + name + QStringLiteral(".rtf"));
            if (!out.open(QIODevice::ReadOnly)) continue;
            const QByteArray rtf = out.readAll();
            if (richtext::IsRtf(rtf)) Keep(key, rtf);
        }
        work_.reset();
    }
};

FolderBatch* TheBatch()
{
    static QPointer<FolderBatch> batch;
    if (!OnMainThread()) return nullptr;
    if (!batch) batch = new FolderBatch(QCoreApplication::instance());
    return batch;
}

}  // namespace

bool ConvertWordToRtf(const QString& office, const QString& path, QByteArray* rtf, QString* error)
{
    const QString cached = CachePath(path);
    {
        QFile f(cached);
        if (f.open(QIODevice::ReadOnly)) {
            *rtf = f.readAll();
            if (richtext::IsRtf(*rtf)) return true;
        }
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    bool converted = false;
    Spare* spare = TheSpare();
    const QString binary = OfficeBinary(office);
    if (spare && spare->ready()) {
        // handed to the running one, which knows it by its profile
        spare->take();
        QString ignored;
        converted = Run(spare->binary(), ConvertArguments(spare->profile(), work.path(), {path}), &ignored) &&
                    ReadOutput(work.path(), path, rtf);
    }
    if (!converted) {
        // A profile of its own, so a running office neither blocks nor takes the conversion.
        converted = Run(office, ConvertArguments(work.path() + QStringLiteral("/profile"), work.path(), {path}), error);
        RemoveStalePipe(work.path() + QStringLiteral("/profile"));
        if (converted && !ReadOutput(work.path(), path, rtf)) {
            *error = QStringLiteral("no RTF came out");
            converted = false;
        }
    }
    if (spare && !binary.isEmpty()) spare->start(binary);
    if (!converted) return false;
    Keep(cached, *rtf);
    if (FolderBatch* batch = TheBatch()) batch->start(office, QFileInfo(path).absolutePath());
    return true;
}

QString OfficePipePath(const QString& profile)
{
    const QString url = ProfileUrl(profile);
    QByteArray units;
    for (QChar c : url) {
        units.append(char(c.unicode() & 0xFF));
        units.append(char(c.unicode() >> 8));
    }
    QString name = QStringLiteral("/tmp/OSL_PIPE_%1_SingleOfficeIPC_").arg(::getuid());
    for (char b : QCryptographicHash::hash(units, QCryptographicHash::Md5))
        name += QString::number(static_cast<unsigned char>(b), 16);
    return name;
}

void StopWordConverter()
{
    if (Spare* spare = TheSpare()) spare->stop();
    if (FolderBatch* batch = TheBatch()) batch->stop();
}

}  // namespace platform
