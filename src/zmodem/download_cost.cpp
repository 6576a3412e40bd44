#include "zmodem/download_cost.h"

namespace tarvik::zmodem {

namespace {

constexpr uint64_t kBitsPerByte = 10;

std::string TwoDigits(uint64_t n) {
  std::string digits = std::to_string(n);
  if (n < 10) digits.insert(digits.begin(), '0');
  return digits;
}

std::string AtSpeed(uint64_t bytes, uint32_t bits_per_second) {
  std::string time = TransferTime(bytes, bits_per_second);
  return time.empty() ? "" : ", " + time + " at " + std::to_string(bits_per_second) + " bps";
}

}  // namespace

std::string TransferTime(uint64_t bytes, uint32_t bits_per_second) {
  if (bits_per_second == 0) return {};
  uint64_t seconds = (bytes * kBitsPerByte + bits_per_second - 1) / bits_per_second;
  uint64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  if (h > 0) return std::to_string(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
  return std::to_string(m) + ":" + TwoDigits(s);
}

std::string ChoiceCostText(const std::string& name, uint64_t bytes, uint32_t bits_per_second) {
  return name + ": " + std::to_string(bytes) + " bytes" + AtSpeed(bytes, bits_per_second);
}

std::string BatchCostText(std::size_t files, uint64_t bytes, uint32_t bits_per_second,
                          uint64_t allowance_after) {
  return "Total: " + std::to_string(files) + (files == 1 ? " file, " : " files, ") +
         std::to_string(bytes) + " bytes" + AtSpeed(bytes, bits_per_second) +
         "; allowance left after it: " + std::to_string(allowance_after) + " bytes";
}

}  // namespace tarvik::zmodem
