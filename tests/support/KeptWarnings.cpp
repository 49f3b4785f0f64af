/*
 * Collects matching warnings in file-level state, because Qt's message handler is a plain
 * function; the mutex guards that state against logging threads.
 */
#include "KeptWarnings.h"

#include <mutex>

namespace {
std::mutex lock;
QString prefix;
QStringList kept;

void keep(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> hold(lock);
    if (type == QtWarningMsg && text.startsWith(prefix)) kept << text;
}
}  // namespace

KeptWarnings::KeptWarnings(const QString& p)
{
    {
        std::lock_guard<std::mutex> hold(lock);
        prefix = p;
        kept.clear();
    }
    // Installed only after the prefix is set and the lock released, so no message meets the old
    // prefix.
    former_ = qInstallMessageHandler(keep);
}

KeptWarnings::~KeptWarnings() { qInstallMessageHandler(former_); }

QStringList KeptWarnings::texts() const
{
    std::lock_guard<std::mutex> hold(lock);
    return kept;
}

void KeptWarnings::clear()
{
    std::lock_guard<std::mutex> hold(lock);
    kept.clear();
}
