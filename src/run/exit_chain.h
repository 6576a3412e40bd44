// Exit procedures: each part that must clean up at the end of a run (the error log, the
// console's terminal, an open serial port) installs one. They run once, the last installed
// first, on every way the run ends.
#pragma once

#include <functional>

#include "util/run_end.h"

namespace tarvik {

struct RunEnding {
  int exit_code = 0;       // the failure number after a run-time failure
  FailureAddress address;  // zero unless the run ended in a run-time failure
};

using ExitProcedure = std::function<void(RunEnding&)>;

void InstallExitProcedure(ExitProcedure procedure);
// Runs every installed procedure, the last installed first, and forgets them.
void RunExitProcedures(RunEnding& ending);

}  // namespace tarvik
