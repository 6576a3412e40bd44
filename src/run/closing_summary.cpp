/*
 * Prints a line for each direction whose count in g_run is above zero, so the steps that fill the
 * counts and kilobyte totals must have run before it.
 */
#include "run/console.h"
#include "run/run_sequence.h"
#include "run/run_state.h"

namespace tarvik {

void WriteClosingSummary() {
  if (g_run.UploadCount > 0) {
    ConsoleWriteLine(g_run.CallerName.str() + " - Uploaded " + std::to_string(g_run.UploadCount) +
                     " Files  - " + std::to_string(g_run.UploadKB) + " KBytes");
  }
  if (g_run.DownloadCount > 0) {
    ConsoleWriteLine(g_run.CallerName.str() + " - Downloaded " +
                     std::to_string(g_run.DownloadCount) + " Files  - " +
                     std::to_string(g_run.DownloadKB) + " KBytes");
  }
}

}  // namespace tarvik
