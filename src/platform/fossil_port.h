// The FOSSIL driver of this system: a port is served when the environment variable
// TARVIK_FOSSIL_COMn (n = port + 1) names a descriptor the board lent the door, "N" for a
// plain connection (a socket, or a terminal used both ways) or "telnet:N" for a telnet one.
#pragma once

#include <optional>
#include <string_view>

#include "door/door_backends.h"

namespace tarvik {

struct LentLine {
  int fd = -1;
  bool telnet = false;
};

// The variable's value read as a lent line; nothing when it is malformed.
std::optional<LentLine> ParseLentLine(std::string_view value);

FossilDriver& SystemFossil();

}  // namespace tarvik
