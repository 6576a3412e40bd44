// One record of the transfer program's binary log: 236 bytes, little-endian, kept as it lies
// in the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/le_bytes.h"

namespace tarvik {

class TransferLogRecord {
 public:
  static constexpr std::size_t kSize = 236;
  static constexpr std::size_t kFileNameAt = 9;
  static constexpr std::size_t kFileNameWidth = 79;
  static constexpr std::size_t kDescriptionAt = 89;
  static constexpr std::size_t kDescriptionWidth = 80;

  std::array<uint8_t, kSize>& bytes() { return bytes_; }
  const std::array<uint8_t, kSize>& bytes() const { return bytes_; }

  uint8_t Day() const { return bytes_[0]; }
  uint8_t Month() const { return bytes_[1]; }
  int16_t Year() const { return GetS16(bytes_, 2); }
  uint8_t Seconds() const { return bytes_[5]; }
  uint8_t Minutes() const { return bytes_[6]; }
  uint8_t Hours() const { return bytes_[7]; }
  char Direction() const { return static_cast<char>(bytes_[8]); }
  char Status() const { return static_cast<char>(bytes_[88]); }
  // Up to the first NUL, or the whole field when it has none.
  std::string FileName() const { return Field(kFileNameAt, kFileNameWidth); }
  std::string Description() const { return Field(kDescriptionAt, kDescriptionWidth); }

 private:
  std::string Field(std::size_t at, std::size_t width) const {
    std::string_view field(reinterpret_cast<const char*>(bytes_.data()) + at, width);
    return std::string(field.substr(0, field.find('\0')));
  }

  std::array<uint8_t, kSize> bytes_{};
};

inline constexpr char kReceived = 'R';
inline constexpr char kSent = 'S';
inline constexpr char kTransferred = ' ';
inline constexpr char kAborted = 'A';
inline constexpr char kDuplicate = 'D';

}  // namespace tarvik
