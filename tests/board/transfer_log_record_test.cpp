// The transfer log record's layout, checked at the offsets the transfer program writes its
// fields at: the one test that reads and writes a transfer log by raw offsets. Every other test
// goes through TransferLogRecord.
#include "board/transfer_log_record.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

TEST(TransferLogRecordLayout, EachFieldIsReadFromItsOffset) {
  TransferLogRecord r;
  for (std::size_t i = 0; i < TransferLogRecord::kSize; ++i) r.bytes()[i] = 0;
  r.bytes()[0] = 15;  // day
  r.bytes()[1] = 4;   // month
  r.bytes()[2] = 0xC7;
  r.bytes()[3] = 0x07;  // 1991
  r.bytes()[4] = 0xEE;  // not read
  r.bytes()[5] = 9;     // seconds
  r.bytes()[6] = 5;     // minutes
  r.bytes()[7] = 13;    // hours
  r.bytes()[8] = 'R';
  const std::string name = "C:\\UP\\FOO.ZIP";
  for (std::size_t i = 0; i < name.size(); ++i) r.bytes()[9 + i] = name[i];
  r.bytes()[88] = 'A';
  const std::string description = "A game";
  for (std::size_t i = 0; i < description.size(); ++i) r.bytes()[89 + i] = description[i];
  EXPECT_EQ(r.Day(), 15);
  EXPECT_EQ(r.Month(), 4);
  EXPECT_EQ(r.Year(), 1991);
  EXPECT_EQ(r.Seconds(), 9);
  EXPECT_EQ(r.Minutes(), 5);
  EXPECT_EQ(r.Hours(), 13);
  EXPECT_EQ(r.Direction(), 'R');
  EXPECT_EQ(r.FileName(), name);
  EXPECT_EQ(r.Status(), 'A');
  EXPECT_EQ(r.Description(), description);
  // A field without a NUL is read whole, and no further.
  for (std::size_t i = 9; i < 88; ++i) r.bytes()[i] = 'N';
  for (std::size_t i = 89; i < 169; ++i) r.bytes()[i] = 'D';
  r.bytes()[169] = 'x';
  EXPECT_EQ(r.FileName(), std::string(79, 'N'));
  EXPECT_EQ(r.Description(), std::string(80, 'D'));
}

TEST(TransferLogRecordLayout, EachFieldIsWrittenAtItsOffset) {
  TransferLogRecord r;
  r.SetDate(31, 12, 2026);
  r.SetTime(23, 59, 58);
  r.SetDirection('S');
  r.SetFileName("C:\\FILES\\DOC.TXT");
  r.SetStatus(' ');
  r.SetDescription("Docs");
  std::string bytes(r.bytes().begin(), r.bytes().end());
  std::string expected(236, '\0');
  expected.replace(0, 9, std::string("\x1F\x0C\xEA\x07\x00\x3A\x3B\x17S", 9));
  expected.replace(9, 16, "C:\\FILES\\DOC.TXT");
  expected[88] = ' ';
  expected.replace(89, 4, "Docs");
  EXPECT_EQ(bytes, expected);
  // A longer text keeps what its field holds.
  r.SetFileName(std::string(100, 'n'));
  r.SetDescription(std::string(100, 'd'));
  EXPECT_EQ(std::string(r.bytes().begin() + 9, r.bytes().begin() + 89), std::string(79, 'n') + " ");
  EXPECT_EQ(std::string(r.bytes().begin() + 89, r.bytes().begin() + 170),
            std::string(80, 'd') + std::string(1, '\0'));
}

}  // namespace
}  // namespace tarvik
