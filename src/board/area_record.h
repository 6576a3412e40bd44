// One file-area definition of Files.RA: 126 bytes, of which the path list reads the name's
// length byte, the directory, the security level and the four flag bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/caller_record.h"
#include "util/le_bytes.h"

namespace tarvik {

class AreaRecord {
 public:
  static constexpr std::size_t kSize = 126;

  std::array<uint8_t, kSize>& bytes() { return bytes_; }
  const std::array<uint8_t, kSize>& bytes() const { return bytes_; }

  // A name length of 0 marks an empty record, which ends the list.
  bool IsEmpty() const { return bytes_[0] == 0; }
  // The directory as long as its length byte says, but never past the record's end.
  std::string AreaPath() const { return GetCountedText(bytes_, 32); }
  uint16_t AreaSecurity() const { return GetU16(bytes_, 114); }
  std::array<uint8_t, 4> AreaFlags() const {
    return {bytes_[116], bytes_[117], bytes_[118], bytes_[119]};
  }

 private:
  std::array<uint8_t, kSize> bytes_{};
};

// The flag bytes are levels, not bit masks: the caller passes when each of his four bytes is
// at least the area's byte at the same position.
bool AreaFlagsAllow(const AreaRecord& area, const CallerRecord& caller);

}  // namespace tarvik
