// tarvik-release-clock: prints how many clock ticks the session clock counts over 200 ms
// (about 4 at the real rate), built without the test-only switches as a release build is.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/os/tick_clock.h"

int main() {
  tarvik::SessionTimer& timer = tarvik::SystemSessionTimer();
  uint32_t start = timer.Ticks();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::printf("%u\n", timer.Ticks() - start);
  return 0;
}
