// The caller's record of ExitInfo.BBS: 476 bytes kept whole. Only the fields below are
// interpreted; every other byte (the password among them) goes back exactly as read and is
// never shown or logged. Boards that write a longer record keep their bytes past 476 in the
// tail, which goes back unchanged too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/le_bytes.h"

namespace tarvik {

class CallerRecord {
 public:
  static constexpr std::size_t kSize = 476;

  std::array<uint8_t, kSize>& bytes() { return bytes_; }
  const std::array<uint8_t, kSize>& bytes() const { return bytes_; }
  std::vector<uint8_t>& tail() { return tail_; }
  const std::vector<uint8_t>& tail() const { return tail_; }

  // Where the fields lie.
  static constexpr std::size_t kBaudRateAt = 0;
  static constexpr std::size_t kUserNameAt = 241;  // a length byte, then the characters
  static constexpr std::size_t kUserFlagsAt = 361;
  static constexpr std::size_t kSecurityLevelAt = 373;
  static constexpr std::size_t kTotalUploadFilesAt = 377;
  static constexpr std::size_t kTotalDownloadFilesAt = 379;
  static constexpr std::size_t kTotalUploadKBAt = 381;
  static constexpr std::size_t kTotalDownloadKBAt = 383;
  static constexpr std::size_t kTodayDownloadKBAt = 385;
  static constexpr std::size_t kLoginSecondsAt = 437;
  static constexpr std::size_t kDailyDownloadLimitKBAt = 451;
  static constexpr std::size_t kUserNameCapacity = 35;

  uint16_t BaudRate() const { return GetU16(bytes_, kBaudRateAt); }

  // The name as long as its length byte says, but never past the field's 35 characters: the
  // bytes after it (the password among them) are never shown or logged.
  std::string UserName() const {
    std::string name = GetCountedText(bytes_, kUserNameAt);
    if (name.size() > kUserNameCapacity) name.resize(kUserNameCapacity);
    return name;
  }
  std::array<uint8_t, 4> UserFlags() const {
    return {bytes_[kUserFlagsAt], bytes_[kUserFlagsAt + 1], bytes_[kUserFlagsAt + 2],
            bytes_[kUserFlagsAt + 3]};
  }
  uint16_t SecurityLevel() const { return GetU16(bytes_, kSecurityLevelAt); }
  uint16_t TotalUploadFiles() const { return GetU16(bytes_, kTotalUploadFilesAt); }
  uint16_t TotalDownloadFiles() const { return GetU16(bytes_, kTotalDownloadFilesAt); }
  uint16_t TotalUploadKB() const { return GetU16(bytes_, kTotalUploadKBAt); }
  uint16_t TotalDownloadKB() const { return GetU16(bytes_, kTotalDownloadKBAt); }
  int16_t TodayDownloadKB() const { return GetS16(bytes_, kTodayDownloadKBAt); }
  int32_t LoginSeconds() const { return GetS32(bytes_, kLoginSecondsAt); }
  int16_t DailyDownloadLimitKB() const { return GetS16(bytes_, kDailyDownloadLimitKBAt); }

  // For a program that writes a record (the demo board's generator, the tests' board).
  void SetBaudRate(uint16_t v) { PutU16(bytes_, kBaudRateAt, v); }
  void SetUserName(std::string_view name) {
    PutCountedText(bytes_, kUserNameAt, kUserNameCapacity, name);
  }
  void SetUserFlags(const std::array<uint8_t, 4>& flags) {
    std::copy(flags.begin(), flags.end(), bytes_.begin() + kUserFlagsAt);
  }
  void SetSecurityLevel(uint16_t v) { PutU16(bytes_, kSecurityLevelAt, v); }
  void SetDailyDownloadLimitKB(int16_t v) { PutS16(bytes_, kDailyDownloadLimitKBAt, v); }

  void SetTotalUploadFiles(uint16_t v) { PutU16(bytes_, kTotalUploadFilesAt, v); }
  void SetTotalDownloadFiles(uint16_t v) { PutU16(bytes_, kTotalDownloadFilesAt, v); }
  void SetTotalUploadKB(uint16_t v) { PutU16(bytes_, kTotalUploadKBAt, v); }
  void SetTotalDownloadKB(uint16_t v) { PutU16(bytes_, kTotalDownloadKBAt, v); }
  void SetTodayDownloadKB(int16_t v) { PutS16(bytes_, kTodayDownloadKBAt, v); }
  void SetLoginSeconds(int32_t v) { PutS32(bytes_, kLoginSecondsAt, v); }

 private:
  std::array<uint8_t, kSize> bytes_{};
  std::vector<uint8_t> tail_;
};

}  // namespace tarvik
