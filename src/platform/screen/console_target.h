// Where the local screen goes, from TARVIK_CONSOLE: unset or empty, standard output; "none",
// nowhere; anything else, the terminal or file it names (standard output when it cannot be
// opened). The door's local console and tarvik-zmodem's status lines go to the same place.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/screen/terminal.h"

namespace tarvik {

enum class ConsoleTarget { kStandardOutput, kNone, kPath };

inline ConsoleTarget ConsoleTargetFor(const std::optional<std::string>& setting) {
  if (!setting || setting->empty()) return ConsoleTarget::kStandardOutput;
  if (*setting == "none") return ConsoleTarget::kNone;
  return ConsoleTarget::kPath;
}

// The device TARVIK_CONSOLE names, opened; never nothing.
std::unique_ptr<ConsoleDevice> OpenConsoleDevice();

}  // namespace tarvik
