// The exit handler: after a run-time failure it appends the failure number, where it was
// raised and the step in progress to Errors.Dat, for the board's operator.
#pragma once

#include <cstdint>
#include <string>

#include "run/exit_chain.h"

namespace tarvik {

std::string HexWord(uint16_t value);

// The exit procedure itself. When writing Errors.Dat fails, that failure replaces the first
// one (its number becomes the exit code) and the failure is shown on the screen.
void ExitHandler(RunEnding& ending);

// Installs ExitHandler at the head of the exit chain.
void InstallExitHandler();

}  // namespace tarvik
