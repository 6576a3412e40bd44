/*
 * Reads and writes the environment setting that lends a line. A lookup builds the variable name,
 * fetches the value, parses it and finally checks the descriptor, and a failure at any stage gives
 * nothing.
 */
#include "platform/line/lent_line.h"

#include <fcntl.h>

#include <charconv>

#include "platform/os/environment.h"

namespace tarvik {

namespace {

constexpr std::string_view kTelnet = "telnet:";

}  // namespace

std::optional<LentLine> ParseLentLine(std::string_view value) {
  LentLine line;
  if (value.starts_with(kTelnet)) {
    line.telnet = true;
    value.remove_prefix(kTelnet.size());
  }
  // At most nine digits, so the number fits an int and from_chars cannot overflow.
  if (value.empty() || value.size() > 9) return std::nullopt;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::from_chars(value.data(), value.data() + value.size(), line.fd);
  return line;
}

std::string LentLineText(const LentLine& line) {
  // The inverse of ParseLentLine: descriptor 5 with telnet set gives "telnet:5".
  return (line.telnet ? std::string(kTelnet) : std::string()) + std::to_string(line.fd);
}

std::string LentLineVariable(int port) {
  return "TARVIK_FOSSIL_COM" + std::to_string(port);
}

std::optional<std::string> LentLineSetting(int port) {
  return GetEnv(LentLineVariable(port));
}

std::optional<LentLine> FindLentLine(int port) {
  std::optional<std::string> value = LentLineSetting(port);
  return value ? ParseLentLine(*value) : std::nullopt;
}

std::optional<LentLine> UsableLentLine(int port) {
  std::optional<LentLine> lent = FindLentLine(port);
  if (!lent) return std::nullopt;
  int flags = fcntl(lent->fd, F_GETFL);
  // F_GETFL fails on a closed descriptor; an open one must have access mode O_RDWR, so a pipe end
  // is refused.
  if (flags < 0 || (flags & O_ACCMODE) != O_RDWR) return std::nullopt;
  return lent;
}

}  // namespace tarvik
