#include "config/check_local.h"

#include "console/console.h"
#include "platform/os/environment.h"
#include "util/run_end.h"

namespace tarvik {

bool LocalCallerSet() {
  for (const std::string& entry : EnvironmentStrings()) {
    if (entry == "LOCAL=Y") return true;
  }
  return false;
}

void CheckLocal() {
  if (LocalCallerSet()) {
    ConsoleWriteLine("Operating Locally.  Returning to Board!");
    EndRun();
  }
}

}  // namespace tarvik
