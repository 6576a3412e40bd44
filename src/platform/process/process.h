// Starting another program and waiting for it to end. Failures to start come back as the
// DOS program loader's error numbers, so that the rest of the program reports them the way
// the board's operators know them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/os/dos_error.h"

namespace tarvik {

struct ChildEnd {
  DosError dos_error = kDosOk;  // another: the program was not started
  bool by_signal = false;  // it was killed by a signal and has no exit code
  int signal = 0;
  uint8_t exit_code = 0;  // the low 8 bits of its exit code
};

// Runs the program at host path `program` with `args` (argv[0] is `program`), the process's
// environment, descriptors 0 to 2 and those in `keep_open`; every other descriptor is closed
// in the child. The child starts with no signal blocked and every signal at its default, in a
// process group of its own that has the controlling terminal while it runs when this process's
// group had it. A SIGTERM or SIGHUP that reaches this process meanwhile is passed to that group
// (TerminationSignal() still tells of it afterwards); what is left of the group five seconds
// later is killed.
ChildEnd RunChild(const std::string& program, const std::vector<std::string>& args,
                  std::span<const int> keep_open);

// A program started without waiting for it, its standard output and standard error going to
// the host file `output` (created or emptied). pid is -1 when it was not started; dos_error
// then says why.
struct StartedChild {
  int pid = -1;
  DosError dos_error = kDosOk;
};
StartedChild StartChild(const std::string& program, const std::vector<std::string>& args,
                        const std::string& output);
// How a started child ended, or nothing while it still runs. Does not wait.
std::optional<ChildEnd> PollChild(int pid);
// Kills a started child and waits for it.
ChildEnd KillChild(int pid);

// The descriptors of the caller's line that the board handed over (TARVIK_FOSSIL_COM1..4,
// "N" or "telnet:N"); a transfer program needs them to reach the caller.
std::vector<int> CallerLineDescriptors();

}  // namespace tarvik
