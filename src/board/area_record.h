// One file-area definition of Files.RA: 126 bytes, of which the path list reads the name's
// length byte, the directory, the security level and the four flag bytes. A program that
// writes the file (the demo board's generator) sets them with the setters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/caller_record.h"
#include "util/le_bytes.h"

namespace tarvik {

class AreaRecord {
 public:
  static constexpr std::size_t kSize = 126;
  // Where the fields lie: the name's length byte first, then its characters.
  static constexpr std::size_t kNameAt = 0;
  static constexpr std::size_t kPathAt = 32;
  static constexpr std::size_t kSecurityAt = 114;
  static constexpr std::size_t kFlagsAt = 116;

  std::array<uint8_t, kSize>& bytes() { return bytes_; }
  const std::array<uint8_t, kSize>& bytes() const { return bytes_; }

  // A name length of 0 marks an empty record, which ends the list.
  bool IsEmpty() const { return bytes_[kNameAt] == 0; }
  // The name as long as its length byte says, but never past its field into the directory's.
  std::string AreaName() const {
    std::string name = GetCountedText(bytes_, kNameAt);
    if (name.size() > kNameCapacity) name.resize(kNameCapacity);
    return name;
  }
  // The directory as long as its length byte says, but never past the record's end.
  std::string AreaPath() const { return GetCountedText(bytes_, kPathAt); }
  uint16_t AreaSecurity() const { return GetU16(bytes_, kSecurityAt); }
  std::array<uint8_t, 4> AreaFlags() const {
    return {bytes_[kFlagsAt], bytes_[kFlagsAt + 1], bytes_[kFlagsAt + 2], bytes_[kFlagsAt + 3]};
  }

  // As many characters as there is room for before the next field.
  static constexpr std::size_t kNameCapacity = 31;
  static constexpr std::size_t kPathCapacity = 81;
  void SetAreaName(std::string_view name) { PutCountedText(bytes_, kNameAt, kNameCapacity, name); }
  void SetAreaPath(std::string_view path) { PutCountedText(bytes_, kPathAt, kPathCapacity, path); }
  void SetAreaSecurity(uint16_t v) { PutU16(bytes_, kSecurityAt, v); }
  void SetAreaFlags(const std::array<uint8_t, 4>& flags) {
    std::copy(flags.begin(), flags.end(), bytes_.begin() + kFlagsAt);
  }

 private:
  std::array<uint8_t, kSize> bytes_{};
};

// The flag bytes are levels, not bit masks: the caller passes when each of his four bytes is
// at least the area's byte at the same position.
bool AreaFlagsAllow(const AreaRecord& area, const CallerRecord& caller);

// Whether the caller may download from the area: his level and each of his flag bytes at
// least the area's.
bool AreaPermitted(const AreaRecord& area, const CallerRecord& caller);

class RecordFile;
// The next area of the open area file (a file of AreaRecord::kSize records); false at the
// empty record that ends the list, and at a partial last record, which ends it the same way.
bool NextArea(RecordFile& areas, AreaRecord& area);

}  // namespace tarvik
