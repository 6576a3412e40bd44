// Runs the programs the bench measures: wall time, processor time and peak memory of one
// child, and a local screen that a real terminal stands for.
#pragma once

#include <sys/types.h>

#include <atomic>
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
  long peak_kb = 0;        // the program's own peak resident size, when it was watched
  int exit_code = -1;      // -1 when a signal ended it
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

enum class Watch { kTime, kTimeAndMemory };

// A started child with standard input, output and error on `stdio_fd`. Its peak memory is
// read from the kernel's high-water mark of the program itself while it runs (with
// kTimeAndMemory): the rusage of a forked child would count the pages of the bench it was
// forked from.
class TimedProcess {
 public:
  TimedProcess(const std::vector<std::string>& argv, const test::ProcessOptions& options,
               int stdio_fd, Watch watch = Watch::kTime);
  ~TimedProcess();
  TimedProcess(const TimedProcess&) = delete;
  TimedProcess& operator=(const TimedProcess&) = delete;
  pid_t pid() const { return pid_; }
  Clock::time_point started() const { return started_; }
  // Processor seconds the child has used so far.
  double CpuSecondsSoFar() const;
  Measured Wait();

 private:
  void StopSampling();

  pid_t pid_ = -1;
  Clock::time_point started_;
  std::atomic<bool> sampling_{false};
  std::atomic<long> peak_kb_{0};
  std::thread sampler_;
};

Measured RunTimed(const std::vector<std::string>& argv, const test::ProcessOptions& options,
                  int stdio_fd, Watch watch = Watch::kTime);

}  // namespace tarvik::bench
