#include "platform/ui/Events.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace platform {
namespace {
std::function<uint32_t()>& source()
{
    static std::function<uint32_t()> s;
    return s;
}
}  // namespace

void DoEvents()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

uint32_t GetTickCount()
{
    if (source()) return source()();
    static QElapsedTimer t = [] { QElapsedTimer e; e.start(); return e; }();
    return static_cast<uint32_t>(t.elapsed());
}

void SetTickSource(std::function<uint32_t()> s) { source() = std::move(s); }

}  // namespace platform
