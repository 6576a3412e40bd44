// The way back from a host file to the DOS path that names it through the drive mappings
// (TARVIK_DRIVE_X) the DOS namespace uses.
#pragma once

#include <optional>
#include <string>

namespace tarvik {

// "X:\DIR\NAME" for the first drive, A to Z, whose host directory holds the existing host
// file; nothing when no mapped drive holds it.
std::optional<std::string> DosPathForHost(const std::string& host);

}  // namespace tarvik
