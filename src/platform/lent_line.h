// A connection the board lends a program through the environment variable
// TARVIK_FOSSIL_COMn: "N" names an inherited descriptor of a plain connection (a socket, or a
// terminal used both ways), "telnet:N" one of a telnet connection.
#pragma once

#include <optional>
#include <string_view>

namespace tarvik {

struct LentLine {
  int fd = -1;
  bool telnet = false;
};

// The variable's value read as a lent line; nothing when it is malformed.
std::optional<LentLine> ParseLentLine(std::string_view value);

}  // namespace tarvik
