// Runs one step (or any callable) the way the run sequence does and tells how it ended.
#pragma once

#include <functional>
#include <string>

#include "util/run_end.h"

namespace tarvik::test {

struct StepOutcome {
  enum Kind { kReturned, kStopped, kFailed, kBreak } kind = kReturned;
  int failure_code = 0;
  bool returned() const { return kind == kReturned; }
  bool stopped() const { return kind == kStopped; }
  bool failed() const { return kind == kFailed; }
};

StepOutcome RunStep(const std::function<void()>& step);

}  // namespace tarvik::test
