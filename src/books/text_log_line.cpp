/*
 * Builds an entry's log line, with path and caller's name each cleaned first, and writes it under
 * the run's caller name; with the text log off, OpenTextLog is not called.
 */
#include "books/text_log_line.h"

#include "board/log_lines.h"
#include "books/listing.h"

#include "run/run_state.h"
#include "translog/transfer_log.h"

namespace tarvik {

std::string TextLogLine(const DownloadEntry& entry, std::string_view caller_name) {
  return TextLogLine(entry.Date.str(), entry.Time.str(), CleanDescription(entry.Path.str()),
                     CleanDescription(caller_name), kDoorTextLogEnd);
}

void AppendTextLogLine(const DownloadEntry& entry) {
  if (g_run.TextLogEnabled) OpenTextLog().WriteLine(TextLogLine(entry, g_run.CallerName));
}

}  // namespace tarvik
