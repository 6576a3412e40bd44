#include "platform/os/tick_clock.h"

#include <time.h>

#include <cstdint>
#include <cstdlib>

#include "platform/os/wait.h"

namespace tarvik {
namespace {

constexpr uint32_t kTicksPerDay = kLastTickOfDay + 1;

// A test switch: TARVIK_TEST_CLOCK_RATE=N makes the clock run N times as fast from its first
// reading on, so that a test sees the dialogue's five minutes pass in seconds. It goes with
// the file fault switches: a release build has none of them, so no caller's environment can
// shorten a board's time limits.
uint32_t ClockRate() {
#ifdef TARVIK_FAULT_INJECTION
  const char* value = std::getenv("TARVIK_TEST_CLOCK_RATE");
  long rate = value != nullptr ? std::strtol(value, nullptr, 10) : 1;
  return rate > 1 && rate <= 10000 ? static_cast<uint32_t>(rate) : 1;
#else
  return 1;
#endif
}

class SystemTimer : public SessionTimer {
 public:
  uint32_t Ticks() override {
    uint32_t now = TicksOfDay();
    if (rate_ == 1) return now;
    if (!started_) {
      start_ = now;
      started_ = true;
    }
    uint64_t elapsed = (now + kTicksPerDay - start_) % kTicksPerDay;
    return static_cast<uint32_t>((start_ + elapsed * rate_) % kTicksPerDay);
  }

  void Wait(std::span<const int> handles, int timeout_ms) override {
    WaitForInput(handles, timeout_ms);
  }

  void WaitForRoom(int handle, int timeout_ms) override { WaitForOutput(handle, timeout_ms); }

 private:
  static uint32_t TicksOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    if (seconds > 86399) seconds = 86399;  // a leap second
    int64_t ns = seconds * 1000000000LL + now.tv_nsec;
    // 1,193,180 / 65,536 ticks a second; the counter restarts at midnight.
    int64_t ticks = static_cast<int64_t>(static_cast<__int128>(ns) * 1193180 /
                                         (static_cast<__int128>(65536) * 1000000000LL));
    return ticks > kLastTickOfDay ? kLastTickOfDay : static_cast<uint32_t>(ticks);
  }

  uint32_t rate_ = ClockRate();
  bool started_ = false;
  uint32_t start_ = 0;
};

}  // namespace

SessionTimer& SystemSessionTimer() {
  static SystemTimer timer;
  return timer;
}

}  // namespace tarvik
