// Platform-internal: a file replaced by another through their host paths.
#pragma once

#include <string>

namespace tarvik {

// Renames `from` over `to`, giving it `to`'s mode and (where we may) owner first, then syncs
// the directory so that the new name survives a crash. Returns a DOS error.
[[nodiscard]] DosError ReplaceHostFile(const std::string& from, const std::string& to);

}  // namespace tarvik
