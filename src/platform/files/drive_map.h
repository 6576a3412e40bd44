// The drive mappings of the DOS namespace: drive X: is the host directory the environment
// variable TARVIK_DRIVE_X names, and a drive whose variable is unset or empty is not mapped.
// Also the way back from a host file to the DOS path that names it.
#pragma once

#include <optional>
#include <string>

namespace tarvik {

// "TARVIK_DRIVE_X" for drive `letter` (upper case).
std::string DriveVariable(char letter);

// The host directory of drive `letter` (upper case) as its variable gives it; nothing when the
// drive is not mapped.
std::optional<std::string> DriveRoot(char letter);

// "X:\DIR\NAME" for the first drive, A to Z, whose host directory holds the existing host
// file; nothing when no mapped drive holds it.
std::optional<std::string> DosPathForHost(const std::string& host);

}  // namespace tarvik
