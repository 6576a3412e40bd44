/*
 * Ends the run with a message when the environment marks the caller as local; otherwise the run
 * goes on.
 */
#include "config/check_local.h"

#include "console/console.h"
#include "platform/os/environment.h"
#include "util/run_end.h"

namespace tarvik {

bool LocalCallerSet() {
  return EnvironmentHolds("LOCAL=Y");
}

void CheckLocal() {
  if (LocalCallerSet()) {
    ConsoleWriteLine("Operating Locally.  Returning to Board!");
    EndRun();
  }
}

}  // namespace tarvik
