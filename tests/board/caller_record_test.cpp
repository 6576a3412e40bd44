// The caller record's layout, checked at the offsets the board writes its fields at: the one
// test that reads and writes ExitInfo.BBS by raw offsets. Every other test goes through
// CallerRecord.
#include "board/caller_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tarvik {
namespace {

// Checks CallerRecord's accessors against literal byte offsets, in both directions. One test fills
// a record with raw bytes and reads it through the getters; the next fills it through the setters,
// reads the raw bytes and compares everything outside the written ranges with a copy; the last
// ties the named offset constants to the same numbers. Put16 and Get16 are the raw side for 16-bit
// values, low byte first, so 9600 (0x2580) is stored as 0x80, 0x25.
void Put16(CallerRecord& r, std::size_t at, uint16_t v) {
  r.bytes()[at] = static_cast<uint8_t>(v & 0xFF);
  r.bytes()[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Returns the unsigned value, so a field set to -2 has to be compared with 0xFFFE.
uint16_t Get16(const CallerRecord& r, std::size_t at) {
  return static_cast<uint16_t>(r.bytes()[at] | (r.bytes()[at + 1] << 8));
}

TEST(CallerRecordLayout, EachFieldIsReadFromItsOffset) {
  CallerRecord r;
  // Each byte starts as its index modulo 256, so a getter that reads beside its field meets this
  // pattern instead of zeros.
  for (std::size_t i = 0; i < CallerRecord::kSize; ++i) r.bytes()[i] = static_cast<uint8_t>(i);
  Put16(r, 0, 9600);
  // The name is a length byte followed by its letters; the pattern bytes after the fifth letter
  // must not show up in UserName.
  r.bytes()[241] = 5;
  for (std::size_t i = 0; i < 5; ++i) r.bytes()[242 + i] = static_cast<uint8_t>("ALICE"[i]);
  for (std::size_t i = 0; i < 4; ++i) r.bytes()[361 + i] = static_cast<uint8_t>(200 + i);
  Put16(r, 373, 1001);
  Put16(r, 377, 1002);
  Put16(r, 379, 1003);
  Put16(r, 381, 1004);
  Put16(r, 383, 1005);
  // Stored as 0xFFFA; the getter has to read it as signed to give -6 and not 65530.
  Put16(r, 385, static_cast<uint16_t>(-6));
  Put16(r, 437, 0x5678);
  Put16(r, 439, 0xFFFF);  // the login time's high half: -43400
  Put16(r, 451, static_cast<uint16_t>(-8));
  EXPECT_EQ(r.BaudRate(), 9600);
  EXPECT_EQ(r.UserName(), "ALICE");
  EXPECT_EQ(r.UserFlags(), (std::array<uint8_t, 4>{200, 201, 202, 203}));
  EXPECT_EQ(r.SecurityLevel(), 1001);
  EXPECT_EQ(r.TotalUploadFiles(), 1002);
  EXPECT_EQ(r.TotalDownloadFiles(), 1003);
  EXPECT_EQ(r.TotalUploadKB(), 1004);
  EXPECT_EQ(r.TotalDownloadKB(), 1005);
  EXPECT_EQ(r.TodayDownloadKB(), -6);
  EXPECT_EQ(r.LoginSeconds(), static_cast<int32_t>(0xFFFF5678));
  EXPECT_EQ(r.DailyDownloadLimitKB(), -8);
}

TEST(CallerRecordLayout, EachFieldIsWrittenAtItsOffsetAndNothingElseChanges) {
  CallerRecord before;
  for (std::size_t i = 0; i < CallerRecord::kSize; ++i) {
    // Neighbouring bytes differ by 7 modulo 256, so a value shifted by one byte shows up in the
    // comparison below.
    before.bytes()[i] = static_cast<uint8_t>(i * 7 + 3);
  }
  // The setters work on a copy, and `before` stays as the reference for the untouched bytes.
  CallerRecord r = before;
  r.SetBaudRate(2400);
  r.SetUserName("BOB");
  r.SetUserFlags({1, 2, 3, 4});
  r.SetSecurityLevel(2001);
  r.SetTotalUploadFiles(2002);
  r.SetTotalDownloadFiles(2003);
  r.SetTotalUploadKB(2004);
  r.SetTotalDownloadKB(2005);
  r.SetTodayDownloadKB(-2);
  r.SetLoginSeconds(-3);
  r.SetDailyDownloadLimitKB(-4);
  EXPECT_EQ(Get16(r, 0), 2400);
  EXPECT_EQ(r.bytes()[241], 3);
  EXPECT_EQ(std::string(r.bytes().begin() + 242, r.bytes().begin() + 245), "BOB");
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(r.bytes()[361 + i], i + 1);
  EXPECT_EQ(Get16(r, 373), 2001);
  EXPECT_EQ(Get16(r, 377), 2002);
  EXPECT_EQ(Get16(r, 379), 2003);
  EXPECT_EQ(Get16(r, 381), 2004);
  EXPECT_EQ(Get16(r, 383), 2005);
  EXPECT_EQ(Get16(r, 385), 0xFFFE);
  // -3 is 0xFFFFFFFD over four bytes: the low half lies at 437, the sign-filled high half at 439.
  EXPECT_EQ(Get16(r, 437), 0xFFFD);
  EXPECT_EQ(Get16(r, 439), 0xFFFF);
  EXPECT_EQ(Get16(r, 451), 0xFFFC);
  // Every byte no field took holds what it held; the name's unused bytes among them.
  auto written = [](std::size_t i) {
    // Half-open ranges: 241 to 244 hold the length byte and BOB's three letters, 377 to 386 five
    // adjacent two-byte fields, 437 to 440 the login time. A longer test name needs a wider range
    // here.
    return i < 2 || (i >= 241 && i < 245) || (i >= 361 && i < 365) || (i >= 373 && i < 375) ||
           (i >= 377 && i < 387) || (i >= 437 && i < 441) || (i >= 451 && i < 453);
  };
  for (std::size_t i = 0; i < CallerRecord::kSize; ++i) {
    if (!written(i)) {
      EXPECT_EQ(r.bytes()[i], before.bytes()[i]) << "byte " << i;
    }
  }
}

TEST(CallerRecordLayout, TheNamedOffsetsAreTheBoards) {
  EXPECT_EQ(CallerRecord::kSize, 476u);
  EXPECT_EQ(CallerRecord::kBaudRateAt, 0u);
  // The offset of the length byte, one before the first letter.
  EXPECT_EQ(CallerRecord::kUserNameAt, 241u);
  EXPECT_EQ(CallerRecord::kUserFlagsAt, 361u);
  EXPECT_EQ(CallerRecord::kSecurityLevelAt, 373u);
  EXPECT_EQ(CallerRecord::kTotalUploadFilesAt, 377u);
  EXPECT_EQ(CallerRecord::kTotalDownloadFilesAt, 379u);
  EXPECT_EQ(CallerRecord::kTotalUploadKBAt, 381u);
  EXPECT_EQ(CallerRecord::kTotalDownloadKBAt, 383u);
  EXPECT_EQ(CallerRecord::kTodayDownloadKBAt, 385u);
  EXPECT_EQ(CallerRecord::kLoginSecondsAt, 437u);
  EXPECT_EQ(CallerRecord::kDailyDownloadLimitKBAt, 451u);
}

}  // namespace
}  // namespace tarvik
