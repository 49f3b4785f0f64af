#pragma once
#include <cstdint>
#include <functional>

namespace platform {

// Lets the window thread process pending events (repaints, key presses).
void DoEvents();
// Milliseconds since the program started (the system's tick count).
uint32_t GetTickCount();
// Tests replace the clock; an empty function goes back to the real one.
void SetTickSource(std::function<uint32_t()> source);

}  // namespace platform
