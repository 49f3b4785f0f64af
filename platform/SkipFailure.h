#pragma once

namespace platform {

// Runs one step of a procedure whose failing steps are skipped without a
// message: whatever the step throws ends that step only.
template <typename F>
void SkipFailure(F&& step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

}  // namespace platform
