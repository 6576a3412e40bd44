/*
 * Turns a setting such as "telnet:5" into a descriptor number and a telnet flag.
 */
#include "platform/lent_line.h"

#include <charconv>

namespace tarvik {

std::optional<LentLine> ParseLentLine(std::string_view value) {
  LentLine line;
  constexpr std::string_view kTelnet = "telnet:";
  if (value.starts_with(kTelnet)) {
    line.telnet = true;
    value.remove_prefix(kTelnet.size());
  }
  // Nine digits, at most 999999999, fit an int, so from_chars cannot overflow.
  if (value.empty() || value.size() > 9) return std::nullopt;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::from_chars(value.data(), value.data() + value.size(), line.fd);
  return line;
}

}  // namespace tarvik
