/*
 * Ends the run when the environment holds an entry that is exactly LOCAL=Y, in upper case.
 */
#include "platform/environment.h"
#include "run/console.h"
#include "run/run_sequence.h"
#include "util/run_end.h"

namespace tarvik {

void CheckLocal() {
  for (const std::string& entry : EnvironmentStrings()) {
    if (entry == "LOCAL=Y") {
      ConsoleWriteLine("Operating Locally.  Returning to Board!");
      EndRun();
    }
  }
}

}  // namespace tarvik
