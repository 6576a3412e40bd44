// Running another program while the door stays loaded, and reading back how it went: the
// loader's error of the start and the program's exit code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/dos_error.h"

namespace tarvik {

// Called around a run: action 0 before the start, 2 after the run, 3 always last.
using RunHook = std::function<void(uint8_t action)>;
void NullRunHook(uint8_t action);

// The program path and command tail built from a command, and the arguments the tail gives.
struct ProgramCommand {
  std::string path;               // at most 79 characters
  std::string tail;               // at most 126 characters, its leading space included
  std::vector<std::string> args;  // the tail's words; runs of spaces give no empty words
};

// The path up to the first space, the rest the tail; no command processor is involved.
ProgramCommand BuildProgramCommand(std::string_view command);

// Runs the command and waits for it. The result is the loader's error number (kDosOk when the
// program ran); it is also kept for DosErrorStatus().
[[nodiscard]] DosError RunProgram(std::string_view command, const RunHook& hook);

// How the last program ended, as the exit-code service tells it.
struct ProgramExit {
  bool by_signal = false;  // killed: no exit code
  int signal = 0;          // which signal, when it is known
  uint8_t code = 0;        // the low 8 bits of the exit code
};

[[nodiscard]] DosError DosErrorStatus();

// Whoever owns the terminal lends it to the child for the child's run and takes it back
// afterwards: the local console, which registers itself when it is installed. Null: nothing
// to hand over.
using TerminalHandOverStep = void (*)();
void SetTerminalHandOver(TerminalHandOverStep lend, TerminalHandOverStep take_back);
ProgramExit LastProgramExit();

}  // namespace tarvik
