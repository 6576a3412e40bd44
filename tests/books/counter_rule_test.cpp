#include "books/counter_rule.h"

#include <gtest/gtest.h>

#include <string>

#include "board/listing_line.h"

namespace tarvik {
namespace {

// The counted line the listing format names is the one the counter update makes.
TEST(RaiseCounter, GivesTheCountedListingLineOfAnUploadsLine) {
  for (const char* name : {"FOO.ZIP", "FILENAME.EXT", "READ"}) {
    std::string line = ListingLine(name, "Some game");
    for (int count = 1; count <= 12; ++count) {
      line = RaiseCounter(line);
      EXPECT_EQ(line, CountedListingLine(name, count, "Some game")) << name << " " << count;
    }
  }
}

TEST(RaiseCounter, RaisesInsertsAndKeepsTheRest) {
  struct Case {
    std::string before, after;
  };
  const Case cases[] = {
      {"FOO.ZIP      [12] Some game", "FOO.ZIP      [13] Some game"},
      {"FOO.ZIP       Some game", "FOO.ZIP      [1] Some game"},  // first download
      {"FOO.ZIP      [9] x", "FOO.ZIP      [10] x"},
      {"FOO.ZIP      [99] x", "FOO.ZIP      [100] x"},
      {"FOO.ZIP      [ 5] x", "FOO.ZIP      [6] x"},
      {"FOO.ZIP      [ab] x", "FOO.ZIP      [1] x"},
      {"FOO.ZIP      [0]", "FOO.ZIP      [1]"},
      {"FOO.ZIP      []", "FOO.ZIP      [1]"},
      {"FOO.ZIP      [$1F] hex", "FOO.ZIP      [32] hex"},
      // Four digits and more are read whole.
      {"FOO.ZIP      [999] x", "FOO.ZIP      [1000] x"},
      {"FOO.ZIP      [1000] x", "FOO.ZIP      [1001] x"},
      {"FOO.ZIP      [123456] x", "FOO.ZIP      [123457] x"},
      // Another layout: column 14 is part of the description, "[1]" goes in all the same.
      {"FOO.ZIP A longer description", "FOO.ZIP A lon[1]ger description"},
      // 13 characters or fewer: appended with no padding.
      {"FOO.ZIP", "FOO.ZIP[1]"},
      {"FOO.ZIP      ", "FOO.ZIP      [1]"},
      {"FOO.ZIP      [", "FOO.ZIP      [1"},    // nothing to read, no "]" to keep
      {"FOO.ZIP      [7", "FOO.ZIP      [87"},  // no "]": nothing removed
  };
  for (const Case& c : cases) EXPECT_EQ(RaiseCounter(c.before), c.after) << c.before;
}

TEST(RaiseCounter, CarriesLongLinesWhole) {
  std::string tail(400, 'd');
  EXPECT_EQ(RaiseCounter("FOO.ZIP      [41] " + tail), "FOO.ZIP      [42] " + tail);
  EXPECT_EQ(RaiseCounter("FOO.ZIP       " + tail), "FOO.ZIP      [1] " + tail);
}

}  // namespace
}  // namespace tarvik
