// The file-area record's rules, which callers an area lets download, and its layout, checked at
// the offsets the board writes its fields at: the one test that reads and writes Files.RA by
// raw offsets. Every other test goes through AreaRecord.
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
    caller.SetUserFlags(c.caller);
    AreaRecord area;
    area.SetAreaFlags(c.area);
    EXPECT_EQ(AreaFlagsAllow(area, caller), c.allowed)
        << int(c.caller[0]) << " against " << int(c.area[0]);
  }
}

TEST(AreaRecordLayout, EachFieldIsReadFromItsOffset) {
  AreaRecord area;
  for (std::size_t i = 0; i < AreaRecord::kSize; ++i) area.bytes()[i] = static_cast<uint8_t>(i);
  area.bytes()[0] = 4;
  area.bytes()[32] = 9;
  const std::string path = "C:\\FILES\\";
  for (std::size_t i = 0; i < path.size(); ++i) area.bytes()[33 + i] = path[i];
  area.bytes()[114] = 0x34;
  area.bytes()[115] = 0x12;
  EXPECT_FALSE(area.IsEmpty());
  EXPECT_EQ(area.AreaPath(), path);
  EXPECT_EQ(area.AreaSecurity(), 0x1234);
  EXPECT_EQ(area.AreaFlags(), (std::array<uint8_t, 4>{116, 117, 118, 119}));
  area.bytes()[0] = 0;
  EXPECT_TRUE(area.IsEmpty());
}

TEST(AreaRecordLayout, EachFieldIsWrittenAtItsOffset) {
  AreaRecord area;
  area.SetAreaName("Games");
  area.SetAreaPath("C:\\GAMES");
  area.SetAreaSecurity(0x0102);
  area.SetAreaFlags({7, 8, 9, 10});
  std::string bytes(area.bytes().begin(), area.bytes().end());
  std::string expected(AreaRecord::kSize, '\0');
  expected.replace(0, 6, "\x05Games");
  expected.replace(32, 9,
                   "\x08"
                   "C:\\GAMES");
  expected.replace(114, 6, "\x02\x01\x07\x08\x09\x0A");
  EXPECT_EQ(bytes, expected);
}

TEST(AreaRecordFields, PathStopsAtTheRecordsEnd) {
  AreaRecord area;
  for (std::size_t i = 33; i < AreaRecord::kSize; ++i) area.bytes()[i] = 'P';
  area.bytes()[32] = 255;
  EXPECT_EQ(area.AreaPath(), std::string(AreaRecord::kSize - 33, 'P'));
}

}  // namespace
}  // namespace tarvik::test
