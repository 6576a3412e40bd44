// A transfer program run as a child process with its standard input and output joined to
// the caller's line through a relay, never through a shell. The relay passes bytes both ways
// unchanged apart from the line's telnet layer, collects what the child writes to its
// standard error (its report) and stops the child when the line is lost, the session's time
// is over, the transfer has stood still for the idle allowance, or a stop signal came.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/dos_error.h"

namespace tarvik {

class CallerConnection;

struct RelayLimits {
  std::chrono::steady_clock::time_point deadline;
  // How long the transfer may stand still. It moves while the caller sends, and, when the
  // caller is the receiver, while the line takes what is sent once the caller's program has
  // answered; a program that keeps asking a silent caller to start does not keep it alive.
  std::chrono::seconds idle{60};
  bool caller_receives = false;
  // The program may be given the caller's line itself where nothing of what crosses it has to
  // be seen or changed: a socket without a telnet layer, nothing read ahead of the program, no
  // input watcher. A protocol that waits for the receiver's answer to every block then goes at
  // the line's own pace, not at that of two more crossings of the relay per block. Its report
  // stands for the traffic: such a program must report as it moves blocks.
  bool direct_when_plain = false;
};

// Called with each piece of the program's standard error as it comes, so that its progress
// can be followed while it runs.
using ReportWatcher = std::function<void(std::string_view)>;

// Called with what the caller sends, telnet layer removed, before the program gets it; false
// withholds it and stops the program (the caller asked for something the program must not
// be given). It may also prepare what the program is about to be asked for.
using InputWatcher = std::function<bool(std::string_view)>;

struct RelayEnd {
  bool started = false;         // false: the program could not be started (see dos_error)
  DosError dos_error = kDosOk;  // why not, as the program loader's number
  bool exited = false;   // it ended by itself with exit_code; otherwise by signal
  int exit_code = 0;
  int signal = 0;
  bool line_lost = false;
  bool stopped = false;  // the relay stopped it: time, idle allowance or a stop signal
  bool refused = false;  // the input watcher withheld what the caller sent, and it was stopped
  std::string report;    // its standard error
};

// A write to a line or child that has gone is a result to handle, not the program's death.
void IgnoreBrokenPipes();

// Runs `program` (a host path; argv[0] is `program`) in the host directory `cwd`.
RelayEnd RunRelayed(CallerConnection& line, const std::string& program,
                    const std::vector<std::string>& args, const std::string& cwd,
                    const RelayLimits& limits, const ReportWatcher& watcher = {},
                    const InputWatcher& input = {});

}  // namespace tarvik
