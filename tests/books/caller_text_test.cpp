// File names come from the caller's uploads as much as descriptions do: neither may split a
// line of a listing or a log.
#include <gtest/gtest.h>

#include "board/listing_line.h"
#include "books/text_log_line.h"

namespace tarvik::test {
namespace {

TEST(CallerText, NameWithLineBreaksStaysOnOneListingLine) {
  EXPECT_EQ(ListingLine("A\r\nB.ZIP", "Game\x1A"), std::string("A  B.ZIP      Game "));
}

TEST(CallerText, PathWithLineBreaksStaysOnOneTextLogLine) {
  DownloadEntry entry;
  entry.Date = "20-Dec-26";
  entry.Time = "14:02:11";
  entry.Path = std::string("C:\\UP\\A\nB\0.ZIP", 14);
  EXPECT_EQ(TextLogLine(entry, "ALICE"), "20-Dec-26 14:02:11 C:\\UP\\A B .ZIP - ALICE  - BiModem");
}

}  // namespace
}  // namespace tarvik::test
