// Runs a real program for end-to-end tests: the built door, the transfer simulator.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::test {

struct ProcessResult {
  int exit_code = -1;  // -1 when it was killed by a signal
  int signal = 0;
  std::string output;  // standard output and standard error, interleaved
};

struct ProcessOptions {
  std::string cwd;                                        // empty: the current directory
  std::map<std::string, std::optional<std::string>> env;  // set (value) or remove (nullopt)
  std::string input;                                      // fed to standard input, then closed
  int timeout_seconds = 60;
  // Extra descriptors the child keeps open, as (child fd, parent fd) pairs.
  std::vector<std::pair<int, int>> inherit;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// A program started without waiting for it, so that several can run at once.
struct StartedProcess {
  int pid = -1;
  int output_fd = -1;
};
StartedProcess StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options);
// True while the program has not ended.
bool StillRunning(const StartedProcess& p);
// Collects the output until the program ends (killed after `timeout_seconds`).
ProcessResult FinishProcess(StartedProcess& p, int timeout_seconds = 60);

// In a forked child: takes the options' descriptors, directory and environment, then runs
// argv; never returns (126 when the directory is missing, 127 when the program is).
[[noreturn]] void ExecInChild(const std::vector<std::string>& argv, const ProcessOptions& options);

// The built door and the transfer simulator.
std::string TarvikBinary();
std::string SimulatorBinary();
// The door linked dynamically, and the library that gives it a file server's lock rules
// under LD_PRELOAD (tests/share_rules).
std::string DynamicTarvikBinary();
std::string ShareRulesLibrary();

}  // namespace tarvik::test
