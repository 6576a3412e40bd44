// The listing rewrite that raises download counters. Input: a first line of downloaded
// names separated by spaces (at most four), then the bytes of the directory's Files.BBS.
#include <string>
#include <string_view>

#include "books/books_steps.h"
#include "fuzz/fuzz_board.h"
#include "run/run_state.h"

using namespace tarvik;

namespace {

constexpr int kMaxNames = 4;

// A name stays a name in the listing's own directory: no separator or drive reaches the path.
std::string FileNameFrom(std::string_view raw) {
  std::string name(raw.substr(0, 12));
  for (char& c : name) {
    if (c == '\\' || c == '/' || c == ':') c = '_';
  }
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  std::string_view names = run.in.Until('\n');
  std::string listing(run.in.Rest());
  run.board.Write("FILES/Files.BBS", listing);
  while (!names.empty() && g_run.DownloadCount < kMaxNames) {
    std::size_t space = names.find(' ');
    std::string name = FileNameFrom(names.substr(0, space));
    names.remove_prefix(space == std::string_view::npos ? names.size() : space + 1);
    if (name.empty()) continue;
    g_run.Downloads[g_run.DownloadCount++].Path = "C:\\FILES\\" + name;
  }
  // Without a download the listing is not rewritten at all.
  if (!fuzz::RunGuarded(UpdateCount).returned() || g_run.DownloadCount == 0) return 0;
  FUZZ_CHECK(!run.board.Exists("FILES/Files.New"));
  std::string written = run.board.Read("FILES/Files.BBS");
  // Whole lines up to the end mark, whatever the listing held.
  std::string_view lines = std::string_view(written).substr(0, written.find('\x1a'));
  FUZZ_CHECK(lines.empty() || lines.ends_with("\r\n"));
  return 0;
}
