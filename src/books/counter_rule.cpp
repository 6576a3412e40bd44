#include "books/counter_rule.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "board/listing_line.h"
#include "util/number_text.h"

namespace tarvik {

namespace {

constexpr std::size_t kShortCounter = 3;

// The counter's text: everything from column 15 up to the closing "]", so that counters of
// four or more digits are read whole. Without a "]" after column 15 the first three
// characters are taken, as far as the line has them.
std::string_view CounterText(std::string_view line) {
  std::size_t close = line.find(']', kCounterCountAt + 1);
  if (close == std::string_view::npos) return line.substr(kCounterCountAt, kShortCounter);
  return line.substr(kCounterCountAt, close - kCounterCountAt);
}

}  // namespace

std::optional<int64_t> ListedCount(std::string_view line) {
  if (line.size() < kCounterBracketAt + 1 || line[kCounterBracketAt] != '[') return std::nullopt;
  return TextToNumber(CounterText(line)).value;
}

std::string RaiseCounter(std::string_view line) {
  std::optional<int64_t> listed = ListedCount(line);
  if (!listed) {
    std::string out(line);
    out.insert(std::min(out.size(), kCounterBracketAt), "[1]");
    return out;
  }
  int64_t count = *listed;
  if (count < std::numeric_limits<int64_t>::max()) ++count;
  std::string out(line);
  // The old count goes up to the line's first "]"; a "]" at column 15 or before, or none,
  // leaves nothing to remove.
  std::size_t close = out.find(']');
  if (close != std::string::npos && close > kCounterCountAt)
    out.erase(kCounterCountAt, close - kCounterCountAt);
  out.insert(kCounterCountAt, std::to_string(count));
  return out;
}

}  // namespace tarvik
