// A session timer for tests: the time of day is set by the test, and every wait lets a
// chosen amount of it pass at once (the clock is an edge a test cannot drive for real).
#pragma once

#include <cmath>
#include <cstdint>

#include "door/session_clock.h"

namespace tarvik::test {

class FakeTimer : public SessionTimer {
 public:
  FakeTimer() : previous_(InstallSessionTimer(this)) {}
  ~FakeTimer() override { InstallSessionTimer(previous_); }

  // Ticks that SecondsSinceMidnight reads as `s`.
  void SetSeconds(double s) { ticks = static_cast<uint32_t>(std::lround(s * 18.21)); }

  uint32_t Ticks() override { return ticks; }
  void Wait(std::span<const int>, int timeout_ms) override {
    ++waits;
    longest_wait_ms = timeout_ms > longest_wait_ms ? timeout_ms : longest_wait_ms;
    ticks += static_cast<uint32_t>(std::lround(seconds_per_wait * 18.21));
  }
  void WaitForRoom(int, int timeout_ms) override {
    ++room_waits;
    Wait({}, timeout_ms);
  }

  uint32_t ticks = 0;
  double seconds_per_wait = 0;
  int waits = 0;
  int room_waits = 0;
  int longest_wait_ms = 0;

 private:
  SessionTimer* previous_;
};

}  // namespace tarvik::test
