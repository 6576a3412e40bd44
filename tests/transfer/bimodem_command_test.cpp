// The transfer program's command line: speed, allowance, tail and the screen line.
#include "transfer/bimodem_command.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// Pins the exact text handed to the transfer program and the text shown for the same values. Speed
// and allowance are turned into strings first, then BimodemTail and BimodemScreenLine each build a
// line from one BimodemValues, and the last test maps exit codes back to messages. kExample is
// shared and const, so a test that needs another value changes a copy.
TEST(BaudText, FastSpeedsCountAsNineSixHundred) {
  struct Case {
    uint16_t rate;
    const char* text;
  } cases[] = {{19200, "9600"}, {9600, "9600"}, {9599, "9599"}, {2400, "2400"}, {0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(BaudTextFor(c.rate), c.text) << c.rate;
}

// A positive count below the limit gives the difference with 000 appended: 500 - 200 = 300 becomes
// 300000. A positive count at or above the limit gives 10. With a zero or negative count the limit
// itself gets the zeros, hence 0000 for 0 and -3000 for -3.
TEST(AllowanceText, SignedComparisonOfTodayWithTheDailyLimit) {
  struct Case {
    int16_t today, limit;
    const char* text;
  } cases[] = {
      {0, 500, "500000"}, {200, 500, "300000"}, {500, 500, "10"},
      {600, 500, "10"},   {-5, 500, "500000"},  // a negative count is "nothing downloaded yet"
      {0, 0, "0000"},     {1, -3, "10"},        {0, -3, "-3000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllowanceTextFor(c.today, c.limit), c.text) << c.today << "/" << c.limit;
  }
}

const BimodemValues kExample{"C:\\BIMODEM\\BIMODEM.CFG", "T$R$V$K.TMP", "2400", "300000", "45"};

TEST(BimodemTail, WorkedExampleByteForByte) {
  std::string expected = " /C C:\\BIMODEM\\BIMODEM.CFG /";
  expected += '\x10';
  expected += " T$R$V$K.TMP /B 2400 /S 300000 /T 45 /E0 /F";
  EXPECT_EQ(BimodemTail(kExample), expected);
  EXPECT_LE(expected.size(), kBimodemTailLimit);
}

TEST(BimodemTail, LongConfigPathCutsTheEndWhileTheScreenShowsEverything) {
  BimodemValues v = kExample;
  std::string config = "C:\\A\\VERY\\DEEP\\DIRECTORY\\TREE\\OF\\THE\\BOARD\\BIMODEM.CFG";
  v.config_file = config;
  std::string tail = BimodemTail(v);
  ASSERT_EQ(tail.size(), kBimodemTailLimit);
  std::string whole = " /C " + config + " /\x10 T$R$V$K.TMP /B 2400 /S 300000 /T 45 /E0 /F";
  // The cut counts characters, not words: 4 + 54 for the config part, 3 for the log switch and 12
  // for the log name leave 6, so the tail ends in " /B 24", halfway through the speed.
  EXPECT_EQ(tail, whole.substr(0, 79));
  EXPECT_EQ(tail.find("/F"), std::string::npos);  // the final switches are the first lost

  std::string screen = BimodemScreenLine("C:\\BIMODEM\\BIMODEM.EXE", v);
  // The blank after \xFE also ends the hex escape; a C directly behind it would be read as another
  // digit.
  EXPECT_EQ(screen,
            "\xFE C:\\BIMODEM\\BIMODEM.EXE /C " + config + " /B 2400 /S 300000 /T 45 /E0 /F");
}

TEST(BimodemScreenLine, LeavesOutTheTransferLogSwitch) {
  std::string screen = BimodemScreenLine("C:\\BIMODEM\\BIMODEM.EXE", kExample);
  EXPECT_EQ(screen,
            "\xFE C:\\BIMODEM\\BIMODEM.EXE /C C:\\BIMODEM\\BIMODEM.CFG /B 2400 /S 300000 /T 45 "
            "/E0 /F");
}

TEST(BimodemFailureMessage, FourCodesHaveMessages) {
  EXPECT_EQ(BimodemFailureMessage(100), "Loss of Carrier!");
  EXPECT_EQ(BimodemFailureMessage(101), "Remote is altered version of Bimodem!");
  EXPECT_EQ(BimodemFailureMessage(102), "CTS was initially OFF!");
  EXPECT_EQ(BimodemFailureMessage(103), "Can NOT Establish Connection!");
  // 99 and 104 sit just outside the range that has messages, and 255 is the largest code a uint8_t
  // can carry.
  for (int code : {99, 104, 150, 255}) {
    EXPECT_FALSE(BimodemFailureMessage(static_cast<uint8_t>(code))) << code;
  }
}

}  // namespace
}  // namespace tarvik
