// File lookup with the size in kilobytes, through the DOS file namespace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

// Kilobytes to the nearest whole number, halves to the even neighbour. Sizes beyond what
// a signed 16-bit count holds give 32767 rather than wrapping.
int16_t KBFromBytes(uint64_t bytes);

// True when the path names a file or directory (hidden, system and read-only ones too).
// Sets `kb` (the run's FileKB) to its size in kilobytes, or 0 when nothing is found.
bool FileSizeKB(std::string_view path, int16_t& kb);
// The same for a host path already resolved.
bool HostFileSizeKB(const std::string& host_path, int16_t& kb);

}  // namespace tarvik
