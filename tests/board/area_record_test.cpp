// The file-area record's rules: which callers an area lets download, and how its fields read.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "board/area_record.h"
#include "board/caller_record.h"

namespace tarvik::test {
namespace {

TEST(AreaFlags, ComparesEachByteAsANumberNotAsBits) {
  struct Case {
    std::array<uint8_t, 4> caller, area;
    bool allowed;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, true},
      {{0, 0, 0, 0}, {1, 0, 0, 0}, false},
      {{3, 0, 0, 0}, {2, 0, 0, 0}, true},
      {{4, 0, 0, 0}, {3, 0, 0, 0}, true},  // 4 holds none of 3's bits, yet it is higher
      {{1, 0, 0, 0}, {2, 0, 0, 0}, false},
      {{9, 9, 9, 8}, {9, 9, 9, 9}, false},               // the fourth byte counts too
      {{255, 255, 255, 255}, {128, 200, 255, 1}, true},  // bytes from 128 up are not negative
      {{127, 0, 0, 0}, {128, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    CallerRecord caller;
    for (int i = 0; i < 4; ++i) caller.bytes()[361 + i] = c.caller[i];
    AreaRecord area;
    for (int i = 0; i < 4; ++i) area.bytes()[116 + i] = c.area[i];
    EXPECT_EQ(AreaFlagsAllow(area, caller), c.allowed)
        << int(c.caller[0]) << " against " << int(c.area[0]);
  }
}

TEST(AreaRecordFields, PathStopsAtTheRecordsEnd) {
  AreaRecord area;
  for (std::size_t i = 33; i < AreaRecord::kSize; ++i) area.bytes()[i] = 'P';
  area.bytes()[32] = 255;
  EXPECT_EQ(area.AreaPath(), std::string(AreaRecord::kSize - 33, 'P'));
}

}  // namespace
}  // namespace tarvik::test
