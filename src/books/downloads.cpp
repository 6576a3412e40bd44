// Downloads: charge every sent file that is still on disk to the caller and the run, and log
// it in the transfer program's text log. The listings' counters are raised later.
#include "books/books_steps.h"
#include "books/saturating.h"
#include "books/text_log_line.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "translog/log_entry.h"

namespace tarvik {

void Downloads() {
  g_run.CurrentProcedure = tags::kDownloads;
  if (g_run.DownloadCount <= 0) return;
  CallerRecord& caller = g_run.Caller;
  for (int i = 0; i < g_run.DownloadCount; ++i) {
    const DownloadEntry& entry = g_run.Downloads[i];
    if (!EntryFileSizeKB(entry, g_run.FileKB)) continue;
    g_run.DownloadKB = SaturatingAdd(g_run.DownloadKB, g_run.FileKB);
    caller.SetTotalDownloadFiles(SaturatingAdd(caller.TotalDownloadFiles(), 1));
    caller.SetTotalDownloadKB(SaturatingAdd(caller.TotalDownloadKB(), g_run.FileKB));
    caller.SetTodayDownloadKB(SaturatingAdd(caller.TodayDownloadKB(), g_run.FileKB));
    AppendTextLogLine(entry);
  }
}

}  // namespace tarvik
