// Start-up of the caller's line and its clock, run before the first step.
#pragma once

namespace tarvik {

// Prepares the serial driver (its exit procedure closes a port left open) and notes the time
// of the last activity.
void DoorStartup();

}  // namespace tarvik
