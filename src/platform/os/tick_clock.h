// The PC tick counter from the local time of day, and the session timer's waits, which go
// through the wait that run signals can end (wait.h).
#pragma once

#include "platform/os/session_timer.h"

namespace tarvik {

inline constexpr uint32_t kLastTickOfDay = 1573039;

SessionTimer& SystemSessionTimer();

}  // namespace tarvik
