// The DOSBox figure: tarvik-dosbox running a DOS program that ends at once, against DOSBox
// starting and ending alone.
#pragma once

#include <string>

#include "bench_board.h"
#include "support/temp_dir.h"
#include "timed_process.h"

namespace tarvik::bench {

struct DosboxTimes {
  double wrapper_ms = 0, alone_ms = 0;
};

class DosboxRun {
 public:
  explicit DosboxRun(BenchBoard& board);
  // False when no DOSBox is installed: the figure is left out.
  bool available() const { return !dosbox_.empty(); }
  DosboxTimes Measure(const LocalScreen& screen);

 private:
  BenchBoard& board_;
  std::string dosbox_;
  test::TempDir home_;
};

}  // namespace tarvik::bench
