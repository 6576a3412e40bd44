// A scripted caller on the door's line: a socket pair stands for the modem connection, the
// door gets one end as its line, and this side answers the description prompt.
#pragma once

#include <string>
#include <vector>

namespace tarvik::demo {

enum class LineKind {
  kSocket,  // a socket pair; the door inherits its end through TARVIK_FOSSIL_COM1
  kPty,     // a pseudo-terminal; the door opens it as the serial device TARVIK_COM1
};

// Runs `argv` with its end of the line. Prints what the caller's screen shows; presses Enter
// at the prompt, then types one answer per question. Returns the door's exit code.
int RunScriptedCaller(LineKind line, const std::vector<std::string>& answers,
                      const std::vector<std::string>& argv);

}  // namespace tarvik::demo
