/*
 * Turns the three exceptions that end a run into a value tests can compare; any other exception
 * passes on to the caller.
 */
#include "support/step_outcome.h"

namespace tarvik::test {

StepOutcome RunStep(const std::function<void()>& step) {
  StepOutcome out;
  try {
    step();
  } catch (const PlannedStop&) {
    out.kind = StepOutcome::kStopped;
  } catch (const RunFailure& f) {
    out.kind = StepOutcome::kFailed;
    out.failure_code = f.code;
  } catch (const CtrlBreak&) {
    out.kind = StepOutcome::kBreak;
  }
  return out;
}

}  // namespace tarvik::test
