// Where the local screen goes, from TARVIK_CONSOLE: unset or empty, standard output; "none",
// nowhere; anything else, the terminal or file it names (standard output when it cannot be
// opened).
#pragma once

#include <optional>
#include <string>

namespace tarvik {

enum class ConsoleTarget { kStandardOutput, kNone, kPath };

inline ConsoleTarget ConsoleTargetFor(const std::optional<std::string>& setting) {
  if (!setting || setting->empty()) return ConsoleTarget::kStandardOutput;
  if (*setting == "none") return ConsoleTarget::kNone;
  return ConsoleTarget::kPath;
}

}  // namespace tarvik
