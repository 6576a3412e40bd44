// The program's main body: the start-up of the parts, then the fixed list of steps, once.
#pragma once

#include <string>
#include <vector>

namespace tarvik {

// The summary lines of the run's uploads and downloads, on the local screen.
void WriteClosingSummary();
// The steps from the local-mode check to the description prompt.
void RunSteps();
// A whole run with the given command-line parameters; returns the process exit code.
int RunTarvik(const std::vector<std::string>& params);

}  // namespace tarvik
