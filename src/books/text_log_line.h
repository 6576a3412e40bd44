// Lines in the transfer program's own text log, one per file booked; the line does not tell
// the direction.
#pragma once

#include <string>
#include <string_view>

#include "board/transfer_lists.h"

namespace tarvik {

// Date, time, path, " - ", the caller's name, "  - BiModem" (board/log_lines.h). The path and the
// name come from the caller and are cleaned as descriptions are, so neither can end or forge a
// line of the log.
std::string TextLogLine(const DownloadEntry& entry, std::string_view caller_name);

// Appends the entry's line to the open text log when the text log is on.
void AppendTextLogLine(const DownloadEntry& entry);

}  // namespace tarvik
