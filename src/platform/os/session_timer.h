// Where the dialogue's time comes from, and how it passes while the door waits.
#pragma once

#include <cstdint>
#include <span>

namespace tarvik {

class SessionTimer {
 public:
  virtual ~SessionTimer() = default;
  // The PC tick counter: timer ticks since local midnight, 1,193,180/65,536 a second.
  virtual uint32_t Ticks() = 0;
  // Blocks until one of the handles is readable (negative ones are left out), a run signal
  // arrives, or timeout_ms passes.
  virtual void Wait(std::span<const int> handles, int timeout_ms) = 0;
  // Blocks until the handle can take output (a negative one never can), a run signal
  // arrives, or timeout_ms passes.
  virtual void WaitForRoom(int handle, int timeout_ms) = 0;
};

}  // namespace tarvik
