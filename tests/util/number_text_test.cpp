// The text-to-number conversion: accepted forms, the error position and values too large.
#include "util/number_text.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// bad_position counts from 1 and is 0 for a good number. It names the first character that does
// not fit, or the place just past the end when digits are still missing: "-" gives 2 and three
// blanks give 4. Leading blanks are skipped, but a tab or a trailing blank is an error, and a sign
// cannot be combined with "$". The value is 0 on any error.
TEST(TextToNumber, FormsAndErrorPositions) {
  struct Case {
    const char* text;
    int64_t value;
    int bad_position;
  } cases[] = {
      {"12", 12, 0},        {"  12", 12, 0},     {"+7", 7, 0},          {"-7", -7, 0},
      {"007", 7, 0},        {"$1F", 31, 0},      {"$ff", 255, 0},       {"$FFFF", 65535, 0},
      {"$10000", 65536, 0}, {"65536", 65536, 0}, {"-32769", -32769, 0}, {"", 0, 1},
      {"   ", 0, 4},        {"-", 0, 2},         {"$", 0, 2},           {"12 ", 0, 3},
      {"1a", 0, 2},         {"ab", 0, 1},        {"\t5", 0, 1},         {"+-5", 0, 2},
      {"-$5", 0, 2},        {"$-5", 0, 2},       {"1.5", 0, 2},         {"$1G", 0, 3},
      {" 5]", 0, 3},
  };
  for (const Case& c : cases) {
    NumberText n = TextToNumber(c.text);
    EXPECT_EQ(n.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(n.bad_position, c.bad_position) << '"' << c.text << '"';
    EXPECT_FALSE(n.out_of_range) << '"' << c.text << '"';
    EXPECT_EQ(static_cast<int64_t>(n), c.value);
  }
}

TEST(TextToNumber, BeyondSixtyFourBitsIsReportedNotWrapped) {
  EXPECT_EQ(TextToNumber("9223372036854775807").value, INT64_MAX);
  EXPECT_EQ(TextToNumber("-9223372036854775808").value, INT64_MIN);
  EXPECT_EQ(TextToNumber("$7FFFFFFFFFFFFFFF").value, INT64_MAX);
  // The position is that of the digit that passes the limit, not the end of the text: of 23 nines
  // the nineteenth is one too many. Hexadecimal is not read as a bit pattern, so $8000000000000000
  // is too large rather than negative.
  struct Case {
    const char* text;
    int bad_position;
  } cases[] = {{"9223372036854775808", 19},
               {"-9223372036854775809", 20},
               {"99999999999999999999999", 19},
               {"$10000000000000000", 18},
               {"$8000000000000000", 17}};
  for (const Case& c : cases) {
    NumberText n = TextToNumber(c.text);
    EXPECT_TRUE(n.out_of_range) << c.text;
    EXPECT_EQ(n.value, 0) << c.text;
    EXPECT_EQ(n.bad_position, c.bad_position) << c.text;
  }
}

TEST(TextToNumber, FitsTellsCallersWhetherTheirFieldHoldsTheValue) {
  EXPECT_TRUE(TextToNumber("65535").Fits<uint16_t>());
  EXPECT_FALSE(TextToNumber("65536").Fits<uint16_t>());
  EXPECT_FALSE(TextToNumber("-1").Fits<uint16_t>());
  EXPECT_TRUE(TextToNumber("0").Fits<uint16_t>());
  EXPECT_TRUE(TextToNumber("-32768").Fits<int16_t>());
  EXPECT_FALSE(TextToNumber("-32769").Fits<int16_t>());
  EXPECT_FALSE(TextToNumber("32768").Fits<int16_t>());
  EXPECT_TRUE(TextToNumber("$7FFF").Fits<int16_t>());
  EXPECT_FALSE(TextToNumber("").Fits<uint16_t>());  // not a number at all
  // The value is 0 after such a failure and would fit any field, so Fits must look at the error as
  // well.
  EXPECT_FALSE(TextToNumber("99999999999999999999").Fits<int64_t>());
}

}  // namespace
}  // namespace tarvik
