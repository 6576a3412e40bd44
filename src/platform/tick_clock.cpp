/*
 * Derives the PC's tick count from the system's local time, and passes waits on to WaitForInput.
 */
#include "platform/tick_clock.h"

#include <time.h>

#include <cstdint>

#include "platform/wait.h"

namespace tarvik {
namespace {

class SystemTimer : public SessionTimer {
 public:
  uint32_t Ticks() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    if (seconds > 86399) seconds = 86399;  // a leap second
    // Noon is 43,200 seconds and gives 786,520 ticks. The product outgrows 64 bits from about
    // 02:09 on, hence __int128.
    int64_t ns = seconds * 1000000000LL + now.tv_nsec;
    // 1,193,180 / 65,536 ticks a second; the counter restarts at midnight.
    int64_t ticks = static_cast<int64_t>(static_cast<__int128>(ns) * 1193180 /
                                         (static_cast<__int128>(65536) * 1000000000LL));
    // In the last 2 ms or so before midnight the division gives 1573040, which is held at the last
    // tick.
    return ticks > kLastTickOfDay ? kLastTickOfDay : static_cast<uint32_t>(ticks);
  }

  void Wait(std::span<const int> handles, int timeout_ms) override {
    WaitForInput(handles, timeout_ms);
  }
};

}  // namespace

SessionTimer& SystemSessionTimer() {
  static SystemTimer timer;
  return timer;
}

}  // namespace tarvik
