// Fields inside byte records: little-endian numbers and counted texts. Records stay byte
// arrays so that every byte the program does not interpret goes back unchanged.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

inline uint16_t GetU16(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
inline int16_t GetS16(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<int16_t>(GetU16(b, at));
}
inline uint32_t GetU32(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline int32_t GetS32(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<int32_t>(GetU32(b, at));
}
// A text kept as a length byte at `at` and its characters after it; a length that reaches
// past the record's end is cut there.
inline std::string GetCountedText(std::span<const uint8_t> b, std::size_t at) {
  std::size_t len = std::min<std::size_t>(b[at], b.size() - at - 1);
  return std::string(reinterpret_cast<const char*>(b.data()) + at + 1, len);
}
inline void PutU16(std::span<uint8_t> b, std::size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutS16(std::span<uint8_t> b, std::size_t at, int16_t v) {
  PutU16(b, at, static_cast<uint16_t>(v));
}
inline void PutU32(std::span<uint8_t> b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutS32(std::span<uint8_t> b, std::size_t at, int32_t v) {
  PutU32(b, at, static_cast<uint32_t>(v));
}
// Writes a counted text: its length byte at `at`, its characters after it, at most
// `capacity` of them; the field's bytes past the text keep what they held.
inline void PutCountedText(std::span<uint8_t> b, std::size_t at, std::size_t capacity,
                           std::string_view text) {
  text = text.substr(0, std::min(capacity, b.size() - at - 1));
  b[at] = static_cast<uint8_t>(text.size());
  std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

}  // namespace tarvik
