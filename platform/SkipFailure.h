#pragma once
#include "platform/db/ServerAway.h"
#include "platform/ui/Dialogs.h"

#include <exception>

namespace platform {

// Whether a failure saying the server cannot be reached is told apart from the
// rest: said once for the step the user took (db::ReportServerAway), however
// many of its statements fail.
enum class ServerAway { LikeAnyFailure, SaidOnce };

// Runs one step of a procedure whose failing steps are skipped without a
// message: whatever the step throws ends that step only. True when the step
// ran through.
template <typename F>
bool SkipFailure(F&& step, ServerAway away = ServerAway::LikeAnyFailure) noexcept
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        if (away == ServerAway::SaidOnce) db::ReportServerAway(e);
    } catch (...) {
    }
    return false;
}

// Runs one step whose failure shows its description (ShowFailure) and ends
// that step only. True when the step ran through.
template <typename F>
bool ShowFailureOf(F&& step, int style = vbOKOnly, ServerAway away = ServerAway::LikeAnyFailure)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        if (away == ServerAway::LikeAnyFailure || !db::ReportServerAway(e)) ShowFailure(e, style);
    }
    return false;
}

}  // namespace platform
