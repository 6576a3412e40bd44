// The listing rewrite that raises download counters. Input: a first line of downloaded
// names separated by spaces (at most four), then the bytes of the directory's Files.BBS.
#include <string>
#include <string_view>
#include <vector>

#include "books/books_steps.h"
#include "books/counter_reference.h"
#include "books/listing.h"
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

// No listing line is lost, added or cut, a line of another file comes through unchanged, and
// whatever follows an end mark is carried over as it was, the mark included; and the whole is
// byte for byte what the plain line-by-line rule gives.
void CheckRewrite(std::string_view before, std::string_view after,
                  const std::vector<std::string>& listed) {
  std::vector<std::string_view> old_lines = fuzz::DosLines(before);
  std::size_t mark = before.find('\x1a');
  std::string_view tail = mark == std::string_view::npos ? "" : before.substr(mark);
  FUZZ_CHECK(after.ends_with(tail));
  std::string_view lines = after.substr(0, after.size() - tail.size());
  FUZZ_CHECK(lines.find('\x1a') == std::string_view::npos);
  FUZZ_CHECK(lines.empty() || lines.ends_with("\r\n"));
  std::vector<std::string_view> new_lines = fuzz::DosLines(lines);
  FUZZ_CHECK(new_lines.size() == old_lines.size());
  for (std::size_t i = 0; i < old_lines.size(); ++i) {
    bool counted = false;
    for (const std::string& name : listed) counted = counted || old_lines[i].starts_with(name);
    if (!counted) FUZZ_CHECK(new_lines[i] == old_lines[i]);
  }
  FUZZ_CHECK(after == test::RaisedByReference(before, listed));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  std::string_view names = run.in.Until('\n');
  std::string listing(run.in.Rest());
  run.board.Write("FILES/Files.BBS", listing);
  std::vector<std::string> listed;
  while (!names.empty() && g_run.DownloadCount < kMaxNames) {
    std::size_t space = names.find(' ');
    std::string name = FileNameFrom(names.substr(0, space));
    names.remove_prefix(space == std::string_view::npos ? names.size() : space + 1);
    if (name.empty()) continue;
    g_run.Downloads[g_run.DownloadCount++].Path = "C:\\FILES\\" + name;
    listed.push_back(SplitPath(g_run.Downloads[g_run.DownloadCount - 1].Path).NameAndExtension());
  }
  // Without a download the listing is not rewritten at all.
  if (!fuzz::RunGuarded(UpdateCount).returned() || g_run.DownloadCount == 0) return 0;
  FUZZ_CHECK(!run.board.Exists("FILES/Files.New"));
  CheckRewrite(listing, run.board.Read("FILES/Files.BBS"), listed);
  return 0;
}
