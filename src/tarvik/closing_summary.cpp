/*
 * Prints both directions through one helper, which takes the caller's name from g_run and skips a
 * count of zero or less. Three files of 120 KB in all end the line with "Uploaded 3 Files  - 120
 * KBytes".
 */
#include <string>
#include <string_view>

#include "console/console.h"
#include "run/run_state.h"
#include "tarvik/run_sequence.h"

namespace tarvik {
namespace {

void WriteSummaryLine(std::string_view done, int16_t files, int16_t kb) {
  if (files <= 0) return;
  ConsoleWriteLine(g_run.CallerName.str() + " - " + std::string(done) + " " +
                   std::to_string(files) + " Files  - " + std::to_string(kb) + " KBytes");
}

}  // namespace

void WriteClosingSummary() {
  WriteSummaryLine("Uploaded", g_run.UploadCount, g_run.UploadKB);
  WriteSummaryLine("Downloaded", g_run.DownloadCount, g_run.DownloadKB);
}

}  // namespace tarvik
