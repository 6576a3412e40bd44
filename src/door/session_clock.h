// The clock of the dialogue with the caller: the PC tick counter turned into seconds since
// midnight, the minutes a dialogue has left, and the wait of a door that waits for its
// caller.
#pragma once

#include <cstdint>

#include "platform/os/session_timer.h"

namespace tarvik {

struct SessionClock {
  int32_t BaseTime;        // seconds since midnight when the dialogue began
  int16_t AllowedMinutes;  // how long the dialogue may last
  int16_t TimeLeft;        // minutes, as last computed; 0 ends the dialogue
  int32_t LastActivity;    // seconds since midnight when the door last began to wait
};

extern SessionClock g_session;

// How long the door waits for the caller's next character before it gives up.
inline constexpr int32_t InactivityLimit = 300;

// Installs the timer the clock uses (nullptr: the system's); returns the one it replaces.
SessionTimer* InstallSessionTimer(SessionTimer* timer);
SessionTimer& TheSessionTimer();

// What the door waits on while its line is open.
class LineWatch {
 public:
  virtual ~LineWatch() = default;
  // The descriptor that becomes readable when the line has news; -1 when none.
  virtual int Handle() = 0;
  // True when a wait would be pointless: input is already taken in, or the carrier is gone.
  virtual bool Ready() = 0;
  // True while output waits for room, so the wait should come back soon to push it on.
  virtual bool OutputPending() = 0;
};

void WatchLine(LineWatch* line);

int32_t SecondsFromTicks(uint32_t ticks);
int32_t SecondsSinceMidnight();
int16_t MinutesLeft(int32_t base_time, int16_t allowed_minutes);

// Waits for the caller or the local keyboard, at most a short while, instead of spinning.
// A wait that does not take local keys passes false, so that a key left waiting does not
// turn the wait into a spin.
void GiveUpTimeSlice(bool wake_on_local_key = true);

}  // namespace tarvik
