#include "door/session_clock.h"

#include <cmath>

#include "console/console.h"
#include "platform/os/tick_clock.h"

namespace tarvik {

SessionClock g_session;

namespace {

SessionTimer* g_timer = nullptr;
LineWatch* g_line = nullptr;

// Long enough that an idle wait costs next to nothing, short enough that the minute count
// and the inactivity limit are noticed within a second.
constexpr int kSliceMs = 500;
constexpr int kOutputSliceMs = 10;

}  // namespace

SessionTimer* InstallSessionTimer(SessionTimer* timer) {
  SessionTimer* old = g_timer;
  g_timer = timer;
  return old;
}

SessionTimer& TheSessionTimer() {
  return g_timer != nullptr ? *g_timer : SystemSessionTimer();
}

void WatchLine(LineWatch* line) {
  g_line = line;
}

int32_t SecondsFromTicks(uint32_t ticks) {
  // The board's clock divides by 18.21, not by the timer's true rate; its times of day in
  // the logs are counted that way.
  return static_cast<int32_t>(std::lround(static_cast<double>(ticks) / 18.21));
}

int32_t SecondsSinceMidnight() {
  return SecondsFromTicks(TheSessionTimer().Ticks());
}

int16_t MinutesLeft(int32_t base_time, int16_t allowed_minutes) {
  int32_t now = SecondsSinceMidnight();
  // The caller's idle time is a time-of-day difference of its own: the last activity may
  // lie after midnight while the dialogue began before it.
  int32_t idle = now - g_session.LastActivity;
  if (idle < 0) idle += 86400;
  if (now < base_time) now += 86400;
  // Half a minute counts as a whole one.
  int32_t elapsed = static_cast<int32_t>(std::floor((now - base_time) / 60.0 + 0.5));
  int32_t left = allowed_minutes - elapsed;
  if (left < 0) left = 0;
  if (left > 0 && idle > InactivityLimit) left = 0;
  return static_cast<int16_t>(left);
}

void GiveUpTimeSlice(bool wake_on_local_key) {
  if (g_line != nullptr && g_line->Ready()) return;
  // Asked in every pass, also because that is where a Ctrl-Break or a termination signal is
  // acted on.
  bool key_waiting = ConsoleKeyPressed();
  if (key_waiting && wake_on_local_key) return;
  // A key already taken in from the keyboard needs no wake-up: only new input does.
  int handles[2] = {g_line != nullptr ? g_line->Handle() : -1,
                    key_waiting ? -1 : TheConsole().InputHandle()};
  bool pushing = g_line != nullptr && g_line->OutputPending();
  TheSessionTimer().Wait(handles, pushing ? kOutputSliceMs : kSliceMs);
}

}  // namespace tarvik
