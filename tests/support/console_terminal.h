// A pseudo-terminal that stands for the board machine's own screen and keyboard, and a run of
// a real program with it as its controlling terminal (standard input, output and error).
#pragma once

#include <termios.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_process.h"

namespace tarvik::test {

class ConsoleTerminal {
 public:
  explicit ConsoleTerminal(int columns = 80, int rows = 25);
  ~ConsoleTerminal();
  ConsoleTerminal(const ConsoleTerminal&) = delete;
  ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

  const std::string& device() const { return device_; }
  int master() const { return master_; }
  // The terminal's modes as a program on it sees them.
  termios Modes() const;
  // Typed on the keyboard.
  void Type(std::string_view bytes);
  // Reads what was drawn until `text` has come at or after `from` (or the time passes).
  bool ReadUntil(std::string_view text, std::chrono::milliseconds limit = std::chrono::seconds(10),
                 std::size_t from = 0);
  void ReadFor(std::chrono::milliseconds limit);
  const std::string& drawn() const { return drawn_; }

 private:
  bool ReadSome(int timeout_ms);

  int master_ = -1;
  int slave_ = -1;  // held so modes can be read after the program ends
  std::string device_;
  std::string drawn_;
};

struct TerminalRun {
  int exit_code = -1;  // -1 when a signal ended it
  int signal = 0;
};

// Directory, environment, descriptors and time limit as for RunProcess (its `input` is unused:
// the terminal is the program's input).
using TerminalRunOptions = ProcessOptions;

// Starts the program in a session of its own with the terminal as its controlling terminal,
// calls `while_running` with its process id, then waits for it (reading what it draws).
TerminalRun RunOnTerminal(ConsoleTerminal& terminal, const std::vector<std::string>& argv,
                          const TerminalRunOptions& options,
                          const std::function<void(int pid)>& while_running = {});

// The parts of the modes a program may change and must give back.
bool SameModes(const termios& a, const termios& b);

}  // namespace tarvik::test
