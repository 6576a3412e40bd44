// What every fuzz target stands on: one board directory made once per process (the working
// directory and drive C), emptied before each input, and a way to run a step the way the run
// sequence does. The same targets build as libFuzzer programs and as replays in the test suite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/recording_console.h"
#include "support/step_outcome.h"

namespace tarvik::fuzz {

class FuzzBoard {
 public:
  // The process's board, emptied, with a fresh run state and no command-line parameters.
  static FuzzBoard& Fresh();

  void Write(std::string_view rel, std::string_view bytes) const;
  std::string Read(std::string_view rel) const;
  bool Exists(std::string_view rel) const;

 private:
  FuzzBoard() = default;
};

// The fuzzer's bytes, taken from the front as small settings and then as the rest.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  uint8_t Byte();
  uint16_t U16();
  // Up to the first `delimiter` (taken and dropped), or everything left.
  std::string_view Until(char delimiter);
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// What one input runs on: the emptied board, a recording console and the input's bytes.
struct FuzzRun {
  FuzzRun(const uint8_t* data, std::size_t size) : board(FuzzBoard::Fresh()), in(data, size) {}
  FuzzBoard& board;
  test::RecordingConsole console;
  FuzzInput in;
};

// The lines of a text file as the board's tools read them: up to the first 0x1A, each ended
// by CR (an LF right after it belongs to it), by a lone LF or by the end.
std::vector<std::string_view> DosLines(std::string_view file);

// Runs one step; a planned stop and a run-time failure are ordinary outcomes for odd input.
test::StepOutcome RunGuarded(const std::function<void()>& step);

// A broken promise of a reader: reported and aborted, so the fuzzer keeps the input.
[[noreturn]] void CheckFailed(const char* what, const char* file, int line);

}  // namespace tarvik::fuzz

#define FUZZ_CHECK(cond) \
  ((cond) ? static_cast<void>(0) : ::tarvik::fuzz::CheckFailed(#cond, __FILE__, __LINE__))
