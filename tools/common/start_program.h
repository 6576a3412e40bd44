// Starting another program, for the programs that play the caller or measure the door (the
// demo's scripted caller, tarvik-zcaller, the benchmark): one posix_spawn, which copies nothing
// of the starting program as a fork would, so a large starter (the benchmark) pays nothing for
// its size, and which leaves no forked copy running between fork and exec. The program starts
// with this process's signal mask and dispositions, and with every descriptor of this process
// that is not close-on-exec.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvik {

struct ProgramStart {
  std::vector<std::string> argv;  // argv[0] is the program's host path
  std::string cwd;                // empty: this process's
  // Changes to this process's environment: a value sets the variable, nothing removes it.
  std::map<std::string, std::optional<std::string>> env;
  // (descriptor in the program, descriptor here), given in this order before `errors_to`. The
  // two numbers must differ.
  std::vector<std::pair<int, int>> descriptors;
  // A host file the program's standard error is appended to (created if missing); empty: this
  // process's.
  std::string errors_to;
};

// The started program's process id, or -1 when it could not be started.
pid_t StartProgram(const ProgramStart& start);

// A program's end as a shell reports it: its exit code, or 128 plus the signal that ended it.
int ShellExitCode(int wait_status);
// Waits for the program to end; its end as ShellExitCode gives it.
int WaitForProgram(pid_t pid);
// Its end as ShellExitCode gives it, or nothing while it still runs. Does not wait.
std::optional<int> ProgramEnded(pid_t pid);

}  // namespace tarvik
