/*
 * Splits a command into path and arguments, runs it as a child process and keeps the outcome in
 * file-wide state that the status functions read. Each run overwrites that state, and the terminal
 * steps registered beforehand bracket the child's run.
 */
#include "util/run_program.h"

#include <optional>

#include "platform/files/dos_path.h"
#include "platform/os/dos_error.h"
#include "platform/os/signals.h"
#include "platform/process/process.h"
#include "util/text.h"

namespace tarvik {
namespace {

constexpr std::size_t kBuiltCapacity = 127;
constexpr std::size_t kLoaderPathLimit = 79;
constexpr std::size_t kLoaderTailLimit = 126;

DosError g_dos_error = kDosOk;
ProgramExit g_exit;
TerminalHandOverStep g_lend = nullptr;
TerminalHandOverStep g_take_back = nullptr;

// An empty stretch between two spaces is skipped: "  a  b" gives "a" and "b".
std::vector<std::string> SplitWords(std::string_view tail) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < tail.size()) {
    std::size_t space = tail.find(' ', i);
    if (space == std::string_view::npos) space = tail.size();
    if (space > i) words.emplace_back(tail.substr(i, space - i));
    i = space + 1;
  }
  return words;
}

// Starts the program, handing it the terminal and the caller's line for its run.
ChildEnd Start(const ProgramCommand& cmd) {
  // Both early returns come before the terminal is lent, so there is nothing to take back.
  if (cmd.path.empty()) return ChildEnd{.dos_error = kDosFileNotFound};
  ResolvedPath resolved = ResolveDosPath(cmd.path);
  if (resolved.drive_unmapped) return ChildEnd{.dos_error = kDosPathNotFound};
  std::vector<int> line = CallerLineDescriptors();
  if (g_lend != nullptr) g_lend();
  ChildEnd end = RunChild(resolved.host, cmd.args, line);
  if (g_take_back != nullptr) g_take_back();
  // The interrupt key belonged to the child while it ran.
  DiscardInterrupts();
  return end;
}

}  // namespace

void NullRunHook(uint8_t) {}

// The command is cut to 255 characters, then each part to its own limit. The arguments come from
// the cut tail, so a word crossing the limit is shortened too.
ProgramCommand BuildProgramCommand(std::string_view command) {
  Text<255> cmd(command);
  Text<kBuiltCapacity> path;
  Text<kBuiltCapacity> tail;
  std::size_t space = cmd.str().find(' ');
  // Without a space the count is npos, which takes the whole command as the path.
  path = cmd.str().substr(0, space);
  if (space != std::string::npos) tail = cmd.str().substr(space);
  ProgramCommand out;
  out.path = path.str().substr(0, kLoaderPathLimit);
  out.tail = tail.str().substr(0, kLoaderTailLimit);
  out.args = SplitWords(out.tail);
  return out;
}

// The hook must hold a callable, as an empty std::function throws when called. Actions 2 and 3
// follow a failed start as well.
DosError RunProgram(std::string_view command, const RunHook& hook) {
  ProgramCommand cmd = BuildProgramCommand(command);
  hook(0);
  ChildEnd end = Start(cmd);
  // Stored before the hook's action 2, so a hook can already read this run's outcome through the
  // status functions.
  g_dos_error = end.dos_error;
  g_exit = ProgramExit{.by_signal = end.by_signal, .signal = end.signal, .code = end.exit_code};
  hook(2);
  hook(3);
  return g_dos_error;
}

void SetTerminalHandOver(TerminalHandOverStep lend, TerminalHandOverStep take_back) {
  g_lend = lend;
  g_take_back = take_back;
}

DosError DosErrorStatus() {
  return g_dos_error;
}
ProgramExit LastProgramExit() {
  return g_exit;
}

}  // namespace tarvik
