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

  // For a program that writes the log: a name or description longer than its field keeps
  // its first characters; a shorter one is ended by NUL bytes.
  void SetDate(uint8_t day, uint8_t month, int16_t year) {
    bytes_[0] = day;
    bytes_[1] = month;
    PutS16(bytes_, 2, year);
  }
  void SetTime(uint8_t hours, uint8_t minutes, uint8_t seconds) {
    bytes_[5] = seconds;
    bytes_[6] = minutes;
    bytes_[7] = hours;
  }
  void SetDirection(char direction) { bytes_[8] = static_cast<uint8_t>(direction); }
  void SetStatus(char status) { bytes_[88] = static_cast<uint8_t>(status); }
  void SetFileName(std::string_view name) { SetField(kFileNameAt, kFileNameWidth, name); }
  void SetDescription(std::string_view text) { SetField(kDescriptionAt, kDescriptionWidth, text); }

 private:
  std::string Field(std::size_t at, std::size_t width) const {
    std::string_view field(reinterpret_cast<const char*>(bytes_.data()) + at, width);
    return std::string(field.substr(0, field.find('\0')));
  }
  void SetField(std::size_t at, std::size_t width, std::string_view text) {
    for (std::size_t i = 0; i < width; ++i) {
      bytes_[at + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    }
  }

  std::array<uint8_t, kSize> bytes_{};
};

inline constexpr char kReceived = 'R';
inline constexpr char kSent = 'S';
inline constexpr char kTransferred = ' ';
inline constexpr char kAborted = 'A';
inline constexpr char kDuplicate = 'D';

}  // namespace tarvik
