// A connection the board lends a program through the environment variable
// TARVIK_FOSSIL_COMn: "N" names an inherited descriptor of a plain connection (a socket, or a
// terminal used both ways), "telnet:N" one of a telnet connection.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

struct LentLine {
  int fd = -1;
  bool telnet = false;
};

// The variable's value read as a lent line; nothing when it is malformed.
std::optional<LentLine> ParseLentLine(std::string_view value);

// The value that lends `line`, for a program that plays the board: "N" or "telnet:N".
std::string LentLineText(const LentLine& line);

// "TARVIK_FOSSIL_COMn" for port n (1 to 4).
std::string LentLineVariable(int port);

// The value of port n's variable, when it is set.
std::optional<std::string> LentLineSetting(int port);

// Port n's lent line; nothing when its variable is unset or malformed.
std::optional<LentLine> FindLentLine(int port);

// Port n's lent line when its descriptor is open for reading and writing both; a line that is
// closed or open one way only is no line.
std::optional<LentLine> UsableLentLine(int port);

}  // namespace tarvik
