// The transfer program's binary log: opened, read into the transfer lists, closed and deleted.
// OpenLogs also opens the transfer program's own text log, which the bookkeeping steps append
// to until CloseLogs.
#pragma once

#include "util/text_file_append.h"

namespace tarvik {

void OpenLogs();
void ReadLog();
void CloseLogs();

// The text log opened by OpenLogs, under its lock; open only between OpenLogs and CloseLogs,
// and only when TextLogEnabled is true. Its lines reach the file when CloseLogs closes it.
TextAppender& OpenTextLog();

}  // namespace tarvik
