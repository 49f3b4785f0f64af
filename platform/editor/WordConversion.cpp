#include "platform/editor/WordConversion.h"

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
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <sys/prctl.h>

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

QString ProfileArgument(const QString& folder)
{
    return QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder).toString();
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

Spare* TheSpare()
{
    static QPointer<Spare> spare;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    if (!spare) spare = new Spare(app);
    return spare;
}

bool ReadOutput(const QString& folder, const QString& path, QByteArray* rtf)
{
    QFile out(folder + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".rtf"));
    if (!out.open(QIODevice::ReadOnly)) return false;
    *rtf = out.readAll();
    return richtext::IsRtf(*rtf);
}

QStringList ConvertArguments(const QString& profile, const QString& outFolder, const QString& path)
{
    return {ProfileArgument(profile), QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
            QStringLiteral("--outdir"), outFolder, QFileInfo(path).absoluteFilePath()};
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
        converted = Run(spare->binary(), ConvertArguments(spare->profile(), work.path(), path), &ignored) &&
                    ReadOutput(work.path(), path, rtf);
    }
    if (!converted) {
        // A profile of its own, so a running office neither blocks nor takes the conversion.
        converted = Run(office, ConvertArguments(work.path() + QStringLiteral("/profile"), work.path(), path), error);
        if (converted && !ReadOutput(work.path(), path, rtf)) {
            *error = QStringLiteral("no RTF came out");
            converted = false;
        }
    }
    if (spare && !binary.isEmpty()) spare->start(binary);
    if (!converted) return false;

    // Only a cache: a document that cannot be kept is converted again next time.
    if (QDir().mkpath(Folder())) {
        QSaveFile f(cached);
        if (f.open(QIODevice::WriteOnly) && f.write(*rtf) == rtf->size()) f.commit();
    }
    return true;
}

void StopWordConverter()
{
    if (Spare* spare = TheSpare()) spare->stop();
}

}  // namespace platform
