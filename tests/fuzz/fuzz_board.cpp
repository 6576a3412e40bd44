/*
 * Gives the fuzz targets a clean board for each input, cuts the input into settings and file
 * bytes, and runs steps under guard. Files live in one temporary directory shared by the whole
 * process, so Fresh must come before a target writes files or sets g_run: it wipes both.
 */
#include "fuzz/fuzz_board.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "run/run_state.h"
#include "support/temp_dir.h"

namespace tarvik::fuzz {

namespace {

// Made once: a process start per input would cost more than most readers.
struct BoardDirectory {
  test::TempDir dir;
  // Members initialise in declaration order, and both guards read dir, so dir has to stay first.
  test::ScopedChdir cwd{dir.path()};
  test::ScopedEnv drive_c{"TARVIK_DRIVE_C", dir.str()};
};

BoardDirectory& Directory() {
  static BoardDirectory board;
  return board;
}

}  // namespace

FuzzBoard& FuzzBoard::Fresh() {
  static FuzzBoard board;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Directory().dir.path(), ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
  g_run = RunState{};
  g_params.clear();
  return board;
}

void FuzzBoard::Write(std::string_view rel, std::string_view bytes) const {
  Directory().dir.Write(rel, bytes);
}

std::string FuzzBoard::Read(std::string_view rel) const {
  return Directory().dir.Read(rel);
}

bool FuzzBoard::Exists(std::string_view rel) const {
  return Directory().dir.Exists(rel);
}

uint8_t FuzzInput::Byte() {
  // Exhausted input reads as zero, so short inputs still yield every setting.
  if (rest_.empty()) return 0;
  uint8_t b = static_cast<uint8_t>(rest_.front());
  rest_.remove_prefix(1);
  return b;
}

uint16_t FuzzInput::U16() {
  // Low byte first: 0x34 0x12 gives 0x1234. Its own statement fixes the order of the two reads.
  uint16_t low = Byte();
  return static_cast<uint16_t>(low | (Byte() << 8));
}

std::string_view FuzzInput::Until(char delimiter) {
  std::size_t at = rest_.find(delimiter);
  std::string_view head = rest_.substr(0, at);
  // Without a delimiter, at + 1 would wrap to 0 and leave the rest untaken.
  rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
  return head;
}

// The views point into the caller's bytes, which must outlive them. "A\r\n\nB" gives "A", "", "B";
// a final line end adds no empty line.
std::vector<std::string_view> DosLines(std::string_view file) {
  file = file.substr(0, file.find('\x1a'));
  std::vector<std::string_view> lines;
  while (!file.empty()) {
    std::size_t end = file.find_first_of("\r\n");
    lines.push_back(file.substr(0, end));
    if (end == std::string_view::npos) break;
    bool crlf = file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n';
    file.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
}

test::StepOutcome RunGuarded(const std::function<void()>& step) {
  test::StepOutcome outcome = test::RunStep(step);
  // The local operator's interrupt key is never pressed here.
  if (outcome.kind == test::StepOutcome::kBreak) CheckFailed("no Ctrl-Break", __FILE__, __LINE__);
  return outcome;
}

void CheckFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace tarvik::fuzz
