#include "util/run_end.h"

#include <string_view>

namespace tarvik {

// The segment word names the source file (a 16-bit hash of its name), the offset word the line:
// enough for a developer to find the spot, and never 0000:0000 for a real failure.
FailureAddress FailureAddress::From(const std::source_location& where) {
  std::string_view file = where.file_name();
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  uint32_t hash = 2166136261u;
  for (unsigned char c : file) hash = (hash ^ c) * 16777619u;
  FailureAddress a;
  a.segment = static_cast<uint16_t>((hash >> 16) ^ (hash & 0xFFFF));
  a.offset = static_cast<uint16_t>(where.line());
  if (a.segment == 0) a.segment = 1;
  return a;
}

void EndRun() {
  throw PlannedStop{};
}

void Fail(DosError code, std::source_location where) {
  throw RunFailure{code, FailureAddress::From(where)};
}

}  // namespace tarvik
