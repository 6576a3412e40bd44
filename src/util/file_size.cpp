#include "util/file_size.h"

#include <limits>

#include "platform/file.h"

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

bool FileSizeKB(std::string_view path, int16_t& kb) {
  kb = 0;
  std::optional<FileInfo> info = LookupFile(path);
  if (!info) return false;
  kb = KBFromBytes(info->size);
  return true;
}

}  // namespace tarvik
