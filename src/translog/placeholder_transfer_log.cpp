// PLACEHOLDER: the transfer log reader is built by a later change.
#include "translog/transfer_log.h"

namespace tarvik {

void OpenLogs() {}
void ReadLog() {}
void CloseLogs() {}

}  // namespace tarvik
