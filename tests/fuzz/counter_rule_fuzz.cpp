// The download counter of one listing line: whatever the line holds, one download changes
// only its counter and never loses a byte of the rest.
#include <algorithm>
#include <string>
#include <string_view>

#include "books/counter_rule.h"
#include "fuzz/fuzz_board.h"

using namespace tarvik;

namespace {

constexpr std::size_t kBracketAt = 13;
constexpr std::size_t kCountAt = 14;

bool IsCount(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  std::string out = RaiseCounter(line);
  if (line.size() <= kBracketAt || line[kBracketAt] != '[') {
    // A line without a counter gets "[1]" and nothing else changes.
    std::size_t at = std::min(line.size(), kBracketAt);
    FUZZ_CHECK(out.size() == line.size() + 3 && out.compare(at, 3, "[1]") == 0);
    FUZZ_CHECK(out.erase(at, 3) == line);
    return 0;
  }
  // The name columns stay, the new count follows, then the line's rest from its first "]".
  FUZZ_CHECK(out.compare(0, kCountAt, line.substr(0, kCountAt)) == 0);
  std::size_t close = line.find(']');
  std::string_view rest = close != std::string_view::npos && close > kCountAt
                              ? line.substr(close)
                              : line.substr(kCountAt);
  FUZZ_CHECK(out.size() > kCountAt + rest.size() && out.ends_with(rest));
  FUZZ_CHECK(IsCount(std::string_view(out).substr(kCountAt, out.size() - kCountAt - rest.size())));
  return 0;
}
