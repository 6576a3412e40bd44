// The dialogue figures: the door waiting for the caller, echoing keys, and taking a flood
// of bytes without Enter; each beside a floor program on the same kind of line.
#pragma once

#include <string>
#include <vector>

#include "bench_board.h"
#include "timed_process.h"

namespace tarvik::bench {

struct IdleAndEcho {
  double idle_cpu_share = 0;        // processor time over wall time while it waits
  std::vector<double> echo_micros;  // one per key
  long peak_kb = 0;
};

struct Flood {
  double cpu_seconds = 0;     // for the whole flood (extrapolated when cut short)
  double consumed_bytes = 0;  // what the door had taken when it was measured
  bool cut_short = false;     // the wall-time limit ended it first
  long peak_kb = 0;
};

// The door at the description prompt over a socket: idle share, then `echoes` keys.
IdleAndEcho MeasureDoorIdleAndEcho(BenchBoard& board, const BenchSizes& sizes,
                                   const LocalScreen& screen);
// The echo floor on a socket: the same keys, answered by a program that sends each back.
std::vector<double> MeasureFloorEcho(const std::string& bench, int echoes);

Flood MeasureDoorFlood(BenchBoard& board, const BenchSizes& sizes, const LocalScreen& screen);
Flood MeasureFloorFlood(const std::string& bench, std::size_t bytes);

}  // namespace tarvik::bench
