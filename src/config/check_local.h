// The first step: a local caller needs no transfer.
#pragma once

namespace tarvik {

// True when the environment holds exactly "LOCAL=Y": the caller is local.
bool LocalCallerSet();
// Ends the run when the caller is local.
void CheckLocal();

}  // namespace tarvik
