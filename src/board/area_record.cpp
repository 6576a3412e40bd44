#include "board/area_record.h"

#include "util/record_file.h"

namespace tarvik {

bool AreaFlagsAllow(const AreaRecord& area, const CallerRecord& caller) {
  std::array<uint8_t, 4> need = area.AreaFlags();
  std::array<uint8_t, 4> have = caller.UserFlags();
  for (std::size_t i = 0; i < need.size(); ++i) {
    if (have[i] < need[i]) return false;
  }
  return true;
}

bool AreaPermitted(const AreaRecord& area, const CallerRecord& caller) {
  return AreaFlagsAllow(area, caller) && caller.SecurityLevel() >= area.AreaSecurity();
}

// A partial last record ends the list like an empty one: a truncated area file still gives
// the caller the areas before it rather than stopping the transfer.
bool NextArea(RecordFile& areas, AreaRecord& area) {
  return areas.TryRead(area.bytes()) && !area.IsEmpty();
}

}  // namespace tarvik
