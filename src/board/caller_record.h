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

  uint16_t BaudRate() const { return GetU16(bytes_, 0); }
  static constexpr std::size_t kUserNameCapacity = 35;

  // The name as long as its length byte says, but never past the field's 35 characters: the
  // bytes after it (the password among them) are never shown or logged.
  std::string UserName() const {
    std::string name = GetCountedText(bytes_, 241);
    if (name.size() > kUserNameCapacity) name.resize(kUserNameCapacity);
    return name;
  }
  std::array<uint8_t, 4> UserFlags() const {
    return {bytes_[361], bytes_[362], bytes_[363], bytes_[364]};
  }
  uint16_t SecurityLevel() const { return GetU16(bytes_, 373); }
  uint16_t TotalUploadFiles() const { return GetU16(bytes_, 377); }
  uint16_t TotalDownloadFiles() const { return GetU16(bytes_, 379); }
  uint16_t TotalUploadKB() const { return GetU16(bytes_, 381); }
  uint16_t TotalDownloadKB() const { return GetU16(bytes_, 383); }
  int16_t TodayDownloadKB() const { return GetS16(bytes_, 385); }
  int32_t LoginSeconds() const { return GetS32(bytes_, 437); }
  int16_t DailyDownloadLimitKB() const { return GetS16(bytes_, 451); }

  // For a program that writes a record (the demo board's generator).
  void SetBaudRate(uint16_t v) { PutU16(bytes_, 0, v); }
  void SetUserName(std::string_view name) { PutCountedText(bytes_, 241, kUserNameCapacity, name); }
  void SetUserFlags(const std::array<uint8_t, 4>& flags) {
    std::copy(flags.begin(), flags.end(), bytes_.begin() + 361);
  }
  void SetSecurityLevel(uint16_t v) { PutU16(bytes_, 373, v); }
  void SetDailyDownloadLimitKB(int16_t v) { PutS16(bytes_, 451, v); }

  void SetTotalUploadFiles(uint16_t v) { PutU16(bytes_, 377, v); }
  void SetTotalDownloadFiles(uint16_t v) { PutU16(bytes_, 379, v); }
  void SetTotalUploadKB(uint16_t v) { PutU16(bytes_, 381, v); }
  void SetTotalDownloadKB(uint16_t v) { PutU16(bytes_, 383, v); }
  void SetTodayDownloadKB(int16_t v) { PutS16(bytes_, 385, v); }
  void SetLoginSeconds(int32_t v) { PutS32(bytes_, 437, v); }

 private:
  std::array<uint8_t, kSize> bytes_{};
  std::vector<uint8_t> tail_;
};

}  // namespace tarvik
