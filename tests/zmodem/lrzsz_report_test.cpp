#include "zmodem/lrzsz_report.h"

#include <gtest/gtest.h>

namespace tarvik::zmodem {
namespace {

// Reports as rz -vv and sz -vv write them, progress rewritten in place with CR.
TEST(LrzszReport, ReceiveReportOfOneWholeFileAndOneCutShort) {
  auto files = ParseReceiveReport(
      "rz waiting to receive.\r          \rReceiving: a.bin\n"
      "\rBytes received:    1024/ 100000   BPS:714517 ETA 00:00  "
      "\rBytes received:  100000/ 100000   BPS:44782233        \r\n"
      "\r          \rReceiving: big.bin\n"
      "\rBytes received:   20480/ 400000   BPS:1000 ETA 00:10  ");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "a.bin");
  EXPECT_TRUE(files[0].finished);
  EXPECT_EQ(files[1].name, "big.bin");
  EXPECT_FALSE(files[1].finished);
  EXPECT_EQ(files[1].done, 20480u);
  EXPECT_EQ(files[1].total, 400000u);
}

TEST(LrzszReport, SendReportWithASkippedAndAnUnfinishedFile) {
  auto files = ParseSendReport(
      "Sending: a.bin\n"
      "sz: skipped: send/a.bin\n"
      "Sending: new.txt\n"
      "\rBytes Sent:      0/      4   BPS:0        ETA 00:00  \rBytes Sent:      4   BPS:3313   \n"
      "Sending: big.bin\n"
      "\rBytes Sent:   9216/ 100000   BPS:5386664  ETA 00:00  ");
  ASSERT_EQ(files.size(), 3u);
  EXPECT_TRUE(files[0].skipped);
  EXPECT_FALSE(files[0].finished);
  EXPECT_TRUE(files[1].finished);
  EXPECT_EQ(files[1].done, 4u);
  EXPECT_FALSE(files[2].finished);
  EXPECT_EQ(files[2].total, 100000u);
  EXPECT_EQ(files[2].bytes_per_second, 5386664u);
  EXPECT_EQ(files[2].time_left, "00:00");
}

// A file gone before sz reaches it is named by the path it was given; the count at a file's
// end has a rate but no time left.
TEST(LrzszReport, SendReportOfAFileThatIsGone) {
  auto files = ParseSendReport(
      "sz: cannot open /srv/bbs/files/gone.zip: No such file or directory\n"
      "Sending: foo.zip\n"
      "\rBytes Sent:   1024/   2048   BPS:900  ETA 00:01  \rBytes Sent:   2048   BPS:3313   \n");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files[0].unopened);
  EXPECT_EQ(files[0].name, "/srv/bbs/files/gone.zip");
  EXPECT_EQ(files[1].name, "foo.zip");
  EXPECT_TRUE(files[1].finished);
  EXPECT_EQ(files[1].bytes_per_second, 3313u);
  EXPECT_EQ(files[1].time_left, "");
}

}  // namespace
}  // namespace tarvik::zmodem
