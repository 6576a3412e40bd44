// The signals that ask a transfer program to stop: SIGTERM and SIGHUP from the board, SIGINT
// from the operator's interrupt key while the program owns the terminal. The handler only
// sets a flag; waits return early, and the program ends its session as planned, so what was
// transferred is filed and logged.
#pragma once

namespace tarvik {

void InstallStopSignals();
bool StopRequested();

}  // namespace tarvik
