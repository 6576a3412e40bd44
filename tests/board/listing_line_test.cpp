// A listing line's layout: the name in 14 columns, the description from column 15, and a
// download counter where the counter update reads it.
#include "board/listing_line.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

TEST(ListingLine, StartsTheDescriptionInColumn15) {
  EXPECT_EQ(ListingLine("FOO.ZIP", "Game"), "FOO.ZIP       Game");
  EXPECT_EQ(ListingLine("FILENAME.EXT", "Text"), "FILENAME.EXT  Text");
  EXPECT_EQ(ListingLine("READ", ""), "READ          ");
}

TEST(ListingLine, CallerTextCannotSplitTheLineOrEndTheFile) {
  EXPECT_EQ(ListingLine("FOO.ZIP", std::string("a\rb\nc\0d\x1A"
                                               "e",
                                               9)),
            "FOO.ZIP       a b c d e");
}

TEST(CountedListingLine, PutsTheCounterInColumn14AndTheDescriptionAfterIt) {
  EXPECT_EQ(CountedListingLine("FOO.ZIP", 1, "Game"), "FOO.ZIP      [1] Game");
  EXPECT_EQ(CountedListingLine("FILENAME.EXT", 1234, "Text"), "FILENAME.EXT [1234] Text");
  EXPECT_EQ(CountedListingLine("READ", 0, ""), "READ         [0] ");
  EXPECT_EQ(CountedListingLine("A\rB.ZIP", 7, "x\ny"), "A B.ZIP      [7] x y");
}

}  // namespace
}  // namespace tarvik
