// WriteSysLog: one line per transferred file in the board's own activity log, uploads first.
// The log is only ever appended to; a board without one gets none.
#include "board/log_lines.h"
#include "books/books_steps.h"
#include "books/listing.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "util/run_end.h"
#include "util/text_file.h"
#include "util/text_file_append.h"

namespace tarvik {

namespace {

std::string SysLogLine(const DownloadEntry& entry, std::string_view done) {
  return SystemLogLine(entry.Time.str(), done, CleanDescription(entry.Path.str()));
}

}  // namespace

void WriteSysLog() {
  g_run.CurrentProcedure = tags::kWriteSysLog;
  if (g_run.UploadCount <= 0 && g_run.DownloadCount <= 0) return;
  const std::string& path = g_run.SystemLogFile.str();
  // The opening is the probe, under the lock: a log that is missing, or that cannot even be
  // read, is none of the door's business; one that can be read but not appended to is a
  // failure.
  TextAppender log;
  if (DosError err = TextAppender::Open(path, WhenMissing::kFail, &log); err != kDosOk) {
    if (err == kDosLockViolation || OpensForReading(path)) Fail(err);
    return;
  }
  for (int i = 0; i < g_run.UploadCount; ++i) {
    log.WriteLine(SysLogLine(g_run.Uploads[i], kSystemLogUpload));
  }
  for (int i = 0; i < g_run.DownloadCount; ++i) {
    log.WriteLine(SysLogLine(g_run.Downloads[i], kSystemLogDownload));
  }
  log.Close();
}

}  // namespace tarvik
