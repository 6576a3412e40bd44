#include "util/file_size.h"

#include <limits>

#include "platform/files/file.h"

namespace tarvik {

int16_t KBFromBytes(uint64_t bytes) {
  constexpr uint64_t kKB = 1024;
  uint64_t kb = bytes / kKB;
  uint64_t rest = bytes % kKB;
  if (rest > kKB / 2 || (rest == kKB / 2 && kb % 2 == 1)) ++kb;
  // A size past the counter's range is charged as the largest it holds, never as a
  // wrapped negative or small number.
  constexpr uint64_t kMax = std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(kb < kMax ? kb : kMax);
}

namespace {
bool SizeKB(const std::optional<FileInfo>& info, int16_t& kb) {
  kb = info ? KBFromBytes(info->size) : 0;
  return info.has_value();
}
}  // namespace

bool FileSizeKB(std::string_view path, int16_t& kb) {
  return SizeKB(LookupFile(path), kb);
}

bool HostFileSizeKB(const std::string& host_path, int16_t& kb) {
  return SizeKB(LookupHostFile(host_path), kb);
}

}  // namespace tarvik
