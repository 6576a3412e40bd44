// The PC tick counter from the local time of day, and the program's one wait.
#pragma once

#include "platform/session_timer.h"

namespace tarvik {

inline constexpr uint32_t kLastTickOfDay = 1573039;

SessionTimer& SystemSessionTimer();

}  // namespace tarvik
