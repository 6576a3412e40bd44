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

// The other protocols of the same programs, and sizes that are no totals.
TEST(LrzszReport, XmodemYmodemAndSizesThatAreNoTotals) {
  auto rx = ParseReceiveReport(
      "\nrx: ready to receive UPLOAD.BIN\r\n\rBytes received:    3456   "
      "BPS:3453   \r\n\r\nTransfer complete\n");
  ASSERT_EQ(rx.size(), 1u);
  EXPECT_EQ(rx[0].name, "UPLOAD.BIN");
  EXPECT_EQ(rx[0].done, 3456u);
  EXPECT_TRUE(rx[0].finished);

  auto sx = ParseSendReport(
      "Sending /srv/bbs/files/one.bin, 26 blocks: Give your local XMODEM receive command now.\r\n"
      "\rBytes Sent:   3456   BPS:3451    \r\n");
  ASSERT_EQ(sx.size(), 1u);
  EXPECT_EQ(sx[0].name, "one.bin");
  EXPECT_TRUE(sx[0].finished);

  // sb ends its batch with an empty name, which is no file.
  auto sb = ParseSendReport("Sending: one.bin\n\rBytes Sent:   3456   BPS:1726  \nSending: \n");
  ASSERT_EQ(sb.size(), 1u);

  auto skipped = ParseReceiveReport(
      "Receiving: same.txt\n\rBytes received: 3/ 3   BPS:20526\r\n"
      "file exists, skipped: same.txt\nSkipped\r\n");
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_TRUE(skipped[0].finished);
  EXPECT_TRUE(skipped[1].skipped);

  for (const char* count : {"1024/      0   BPS:2579559 ETA -1073698507:45",
                            "10240/ 2000000000   BPS:4300 ETA 773:36"}) {
    auto files = ParseReceiveReport(std::string("Receiving: pipe\n\rBytes received: ") + count);
    ASSERT_EQ(files.size(), 1u) << count;
    EXPECT_FALSE(files[0].total.has_value()) << count;
    EXPECT_EQ(files[0].time_left, "") << count;
  }
}

}  // namespace
}  // namespace tarvik::zmodem
