// Appending to a shared text file of any content (here the board's system log): the end mark
// among its last 128 bytes is cut away, and the new line follows what came before it.
#include <string>
#include <string_view>

#include "books/books_steps.h"
#include "fuzz/fuzz_board.h"
#include "run/run_state.h"

using namespace tarvik;

namespace {

constexpr std::size_t kMarkWindow = 128;

std::string WithoutEndMark(std::string_view file) {
  std::size_t window = file.size() > kMarkWindow ? file.size() - kMarkWindow : 0;
  std::size_t mark = file.find('\x1a', window);
  return std::string(file.substr(0, mark));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  std::string_view file = run.in.Rest();
  run.board.Write("APPEND.TXT", file);
  // The board's system log is appended to the way every shared text file is.
  g_run.SystemLogFile = "APPEND.TXT";
  DownloadEntry& sent = g_run.Downloads[g_run.DownloadCount++];
  sent.Time = "14:07:30";
  sent.Path = "C:\\FILES\\GAMES\\TETRIS.ZIP";
  FUZZ_CHECK(fuzz::RunGuarded(WriteSysLog).returned());
  FUZZ_CHECK(run.board.Read("APPEND.TXT") ==
             WithoutEndMark(file) +
                 "> 14:07:30  Download [Bimodem] C:\\FILES\\GAMES\\TETRIS.ZIP\r\n");
  return 0;
}
