// The control characters the caller's line and the local echo give a meaning to.
#pragma once

#include <cstdint>

namespace tarvik::ascii {

inline constexpr uint8_t kBell = 7;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kLineFeed = 10;
inline constexpr uint8_t kReturn = 13;
inline constexpr uint8_t kCancel = 0x18;
inline constexpr uint8_t kSubstitute = 0x1A;  // Ctrl-Z, the end-of-file mark
inline constexpr uint8_t kEscape = 27;
inline constexpr uint8_t kDelete = 127;

}  // namespace tarvik::ascii
