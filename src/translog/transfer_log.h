// The transfer program's binary log: opened, read into the transfer lists, closed and deleted.
#pragma once

namespace tarvik {

void OpenLogs();
void ReadLog();
void CloseLogs();

}  // namespace tarvik
