// The wait that run signals can end: blocks until one of the descriptors is readable (or hung
// up), a run signal arrives, or the timeout passes. Run signals are unblocked only inside it;
// the program's other waits (the lines' and the relay's polls) keep them blocked and end by
// timeouts of their own.
#pragma once

#include <span>

namespace tarvik {

// Returns true when a descriptor is ready; negative descriptors are left out.
bool WaitForInput(std::span<const int> handles, int timeout_ms);
// The same wait for room to write on one descriptor (a negative one only sleeps).
bool WaitForOutput(int handle, int timeout_ms);

}  // namespace tarvik
