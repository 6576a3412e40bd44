/*
 * Keeps the exit procedures in one static vector used as a stack.
 */
#include "run/exit_chain.h"

#include <vector>

namespace tarvik {
namespace {
std::vector<ExitProcedure>& Chain() {
  static std::vector<ExitProcedure> chain;
  return chain;
}
}  // namespace

void InstallExitProcedure(ExitProcedure procedure) {
  Chain().push_back(std::move(procedure));
}

void RunExitProcedures(RunEnding& ending) {
  auto& chain = Chain();
  while (!chain.empty()) {
    // Taken off before the call, so a procedure that throws is not run twice.
    ExitProcedure next = std::move(chain.back());
    chain.pop_back();
    next(ending);
  }
}

}  // namespace tarvik
