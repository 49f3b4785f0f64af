#include "platform/editor/SavedFormsFolder.h"

#include "platform/Error.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "platform/text/Ansi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QCursor>
#include <QGuiApplication>
#include <QMutex>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <QUuid>
#include <cerrno>
#include <optional>
#include <signal.h>

namespace platform {

// ---- the folder's state ----------------------------------------------------

SavedFormsFolderState SavedFormsFolderState::Read(const QString& folder)
{
    SavedFormsFolderState state;
    state.folder = folder;
    const QString listPath = JoinPath({folder, QStringLiteral("List.txt")});
    QFile list(listPath);
    if (list.exists()) {
        if (!list.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Cannot read ") + listPath + QStringLiteral(": ") + list.errorString());
        state.listBytes = list.readAll();
    }
    state.lines = ReadSavedFormsIndex(state.listBytes);
    // one listing of the folder serves every question about its names
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        state.files.insert(name.toLower());
    return state;
}

bool SavedFormsFolderState::Taken(const QString& form) const
{
    const QString file = form + QStringLiteral(".qor");
    if (files.contains(file.toLower())) return true;
    // The document each line names, as DocumentOfLine finds it, from the listing.
    for (const SavedFormsLine& line : lines) {
        QString named = line.fields[1];
        const QStringList pieces = FromAnsi(line.bytes).split(u',');
        if (pieces.size() > 3) {
            const QString whole = pieces.mid(1, pieces.size() - 2).join(u',') + QStringLiteral(".qor");
            if (IsSafeName(whole) && files.contains(whole.toLower())) named = whole.chopped(4);
        }
        if (named.isEmpty() || !IsSafeName(named + QStringLiteral(".qor"))) continue;
        if ((named + QStringLiteral(".qor")).compare(file, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString SavedFormsFolderState::FreeName(const QString& form) const
{
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        const QString name = FitFileName(form, suffix + QStringLiteral(".qor")) + suffix;
        if (!Taken(name)) return name;
    }
}

namespace {
constexpr qsizetype kFileNameBytes = 255;  // one file name, as the file systems take it
}  // namespace

QString FitFileName(QString name, const QString& tail)
{
    while (!name.isEmpty() && (name + tail).toUtf8().size() > kFileNameBytes)
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    while (name.endsWith(u' ') || name.endsWith(u'.')) name.chop(1);
    return name;
}

// ---- the lock ---------------------------------------------------------------

namespace {

QMutex timingsMutex;
SavedFormsFolder::Timings& timings()
{
    static SavedFormsFolder::Timings t;
    return t;
}

// What a holder writes in the lock: who (computer, process, user), since when,
// and a token of its own, so that it releases only its own lock.
QByteArray HolderText()
{
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return (QStringLiteral("computer=") + QSysInfo::machineHostName() + QStringLiteral("\r\nprocess=") +
            QString::number(QCoreApplication::applicationPid()) + QStringLiteral("\r\nuser=") + user +
            QStringLiteral("\r\nsince=") + QDateTime::currentDateTime().toString(Qt::ISODate) +
            QStringLiteral("\r\ntoken=") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("\r\n"))
        .toUtf8();
}

QString Field(const QByteArray& holder, const char* name)
{
    const QByteArray key = QByteArray(name) + '=';
    for (const QByteArray& line : holder.split('\n'))
        if (line.startsWith(key)) return QString::fromUtf8(line.mid(key.size()).trimmed());
    return {};
}

// The lock was made on this computer by a process that has ended.
bool HolderGone(const QByteArray& holder)
{
    if (Field(holder, "computer") != QSysInfo::machineHostName()) return false;
    bool ok = false;
    const qint64 pid = Field(holder, "process").toLongLong(&ok);
    if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::optional<QByteArray> ReadWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

bool CreateExclusive(const QString& path, const QByteArray& bytes, QString* why)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *why = f.errorString();
        return false;
    }
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        *why = f.errorString();
        f.close();
        f.remove();
        throw Error(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + *why);
    }
    return true;
}

// How long a file has stayed the same, as this copy sees it: a measure that
// needs no clock shared with the computer that wrote it.
struct Unchanged {
    std::optional<QByteArray> content;
    QElapsedTimer since;
    qint64 forMs(const QByteArray& now)
    {
        if (!content || *content != now) {
            content = now;
            since.start();
        }
        return since.elapsed();
    }
};

// A busy cursor while this copy waits, in the window's own thread.
struct BusyCursor {
    bool on = false;
    void show()
    {
        if (on || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        on = true;
    }
    ~BusyCursor()
    {
        if (on) QGuiApplication::restoreOverrideCursor();
    }
};

QString BusyText(const QByteArray& holder, const QString& notDone)
{
    const QString computer = Field(holder, "computer");
    const QDateTime since = QDateTime::fromString(Field(holder, "since"), Qt::ISODate);
    QString who = computer.isEmpty() ? QStringLiteral("the program on another computer")
                                     : QStringLiteral("the program on ") + computer;
    if (since.isValid()) who += QStringLiteral(" since ") + since.toString(QStringLiteral("HH:mm:ss"));
    return QStringLiteral("The saved forms of this client are in use by ") + who + QStringLiteral(". ") + notDone +
           QStringLiteral(" Please try again in a moment.");
}

}  // namespace

QString SavedFormsFolder::LockFile(const QString& folder)
{
    // one name, exactly as written, for every copy
    return folder + QStringLiteral("/List.txt.lock");
}

void SavedFormsFolder::SetTimings(const Timings& t)
{
    QMutexLocker lock(&timingsMutex);
    timings() = t;
}

SavedFormsFolder::Timings SavedFormsFolder::CurrentTimings()
{
    QMutexLocker lock(&timingsMutex);
    return timings();
}

SavedFormsFolder::SavedFormsFolder(const QString& folder, const QString& notDone) : lockPath_(LockFile(folder))
{
    const Timings t = CurrentTimings();
    const QString breaker = lockPath_ + QStringLiteral(".break");
    token_ = HolderText();
    QElapsedTimer waited;
    waited.start();
    Unchanged lockSeen, breakerSeen;
    BusyCursor busy;
    int vanished = 0;
    for (;;) {
        if (!QDir().mkpath(folder))
            throw Error(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(lockPath_) +
                        QStringLiteral(": the folder cannot be made."));
        QString why;
        if (CreateExclusive(lockPath_, token_, &why)) break;
        const std::optional<QByteArray> holder = ReadWhole(lockPath_);
        if (!holder) {
            // released meanwhile (or the folder removed with its last form):
            // try again at once; a lock that can never be made is an error
            if (++vanished > 100)
                throw Error(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(lockPath_) + QStringLiteral(": ") +
                            why);
            continue;
        }
        if (HolderGone(*holder) || lockSeen.forMs(*holder) >= t.staleMs) {
            // Taken over by one copy at a time: a second copy that judged the
            // same lock stale must not remove the lock the first one made since.
            if (CreateExclusive(breaker, token_, &why)) {
                if (ReadWhole(lockPath_) == holder) QFile::remove(lockPath_);
                QFile::remove(breaker);
                continue;
            }
            // a copy that ended while taking over leaves its breaker behind
            const std::optional<QByteArray> other = ReadWhole(breaker);
            if (other && (HolderGone(*other) || breakerSeen.forMs(*other) >= t.staleMs) &&
                ReadWhole(breaker) == other)
                QFile::remove(breaker);
        }
        if (waited.elapsed() >= t.waitMs) throw Error(BusyText(*holder, notDone));
        if (waited.elapsed() >= 100) busy.show();
        QThread::msleep(static_cast<unsigned long>(t.pollMs + QRandomGenerator::global()->bounded(t.pollMs + 1)));
    }
    try {
        state_ = SavedFormsFolderState::Read(folder);
    } catch (...) {
        if (ReadWhole(lockPath_) == token_) QFile::remove(lockPath_);
        throw;
    }
}

SavedFormsFolder::~SavedFormsFolder()
{
    // a lock taken over as stale (this copy stopped too long) is another's now
    if (ReadWhole(lockPath_) == token_) QFile::remove(lockPath_);
    if (removeFolder_) QDir().rmdir(state_.folder);  // only while empty: nothing another copy made meanwhile goes
}

void SavedFormsFolder::WriteList(const QByteArray& bytes)
{
    WriteFileWhole(JoinPath({state_.folder, QStringLiteral("List.txt")}), bytes);
    state_.listBytes = bytes;
    state_.lines = ReadSavedFormsIndex(bytes);
    state_.files.insert(QStringLiteral("list.txt"));
}

void SavedFormsFolder::RemoveWhenEmpty(const QString& folder, const QString& notDone)
{
    if (!FolderExists(folder)) return;
    SavedFormsFolder locked(folder, notDone);
    if (!locked.state_.lines.isEmpty()) return;
    const QString lockName = FileNameOf(locked.lockPath_);
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(QStringLiteral("List.txt"), Qt::CaseInsensitive) != 0 && entry != lockName) return;
    const QString list = JoinPath({folder, QStringLiteral("List.txt")});
    if (QFile::exists(list) && !QFile::remove(list)) return;
    locked.removeFolder_ = true;
}

}  // namespace platform
