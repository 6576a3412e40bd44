// Runs the programs the bench measures: wall time, processor time and peak memory of one
// child, and a local screen that a real terminal stands for.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/run_process.h"

namespace tarvik::bench {

using Clock = std::chrono::steady_clock;

struct Measured {
  double wall_ms = 0;
  double cpu_seconds = 0;  // user and system time of the child
  long max_rss_kb = 0;
  int exit_code = -1;  // -1 when a signal ended it
};

// A pseudo-terminal of 80 by 25 whose output is read and thrown away, as a screen would
// take it: the door draws its local screen on it just as on the operator's terminal.
class LocalScreen {
 public:
  LocalScreen();
  ~LocalScreen();
  LocalScreen(const LocalScreen&) = delete;
  LocalScreen& operator=(const LocalScreen&) = delete;
  int terminal_fd() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  int stop_[2] = {-1, -1};
  std::thread reader_;
};

// A started child with standard input, output and error on `stdio_fd`.
class TimedProcess {
 public:
  TimedProcess(const std::vector<std::string>& argv, const test::ProcessOptions& options,
               int stdio_fd);
  pid_t pid() const { return pid_; }
  Clock::time_point started() const { return started_; }
  // Processor seconds the child has used so far.
  double CpuSecondsSoFar() const;
  Measured Wait();

 private:
  pid_t pid_ = -1;
  Clock::time_point started_;
};

Measured RunTimed(const std::vector<std::string>& argv, const test::ProcessOptions& options,
                  int stdio_fd);

}  // namespace tarvik::bench
