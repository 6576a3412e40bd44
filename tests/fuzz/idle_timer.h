// A session timer for the dialogue targets: no time passes while the caller still has bytes
// on their way, and a minute passes at each wait once everything was sent, so a caller who
// stops typing in the middle of an answer is timed out after a few waits, not thousands.
#pragma once

#include <span>

#include "door/fake_timer.h"
#include "door/recording_backends.h"

namespace tarvik::fuzz {

class IdleTimer : public test::FakeTimer {
 public:
  explicit IdleTimer(const test::CallerSide& caller) : caller_(caller) { SetSeconds(1000); }

  void Wait(std::span<const int> handles, int timeout_ms) override {
    test::FakeTimer::Wait(handles, timeout_ms);
    if (caller_.incoming.empty()) ticks += kMinuteTicks;
  }

 private:
  static constexpr uint32_t kMinuteTicks = 1093;  // 60 seconds at 18.2 ticks a second
  const test::CallerSide& caller_;
};

}  // namespace tarvik::fuzz
