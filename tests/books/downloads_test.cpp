// Download accounting on a temporary board.
#include <gtest/gtest.h>

#include <string>

#include "books/books_step_fixture.h"
#include "books/books_steps.h"
#include "support/bbs_fixture.h"
#include "support/step_outcome.h"
#include "translog/transfer_log.h"

namespace tarvik {
namespace {

using test::CrLfLines;
using test::RunStep;

// Four downloads, of which GONE.ZIP has no file on disk, for a caller who already stands at 5
// files, 100 KB in total and 10 KB today. The sizes tell the roundings apart: 1536, 100 and 2048
// bytes must come to 4 KB together, where rounding each file up would give 5 and cutting each down
// would give 3.
class DownloadsTest : public test::BooksStepTest {
 protected:
  DownloadsTest() {
    g_run.Caller.SetTotalDownloadFiles(5);
    g_run.Caller.SetTotalDownloadKB(100);
    g_run.Caller.SetTodayDownloadKB(10);
    dir.Write("FILES/A.ZIP", std::string(1536, 'x'));
    dir.Write("FILES/B.ZIP", std::string(100, 'x'));
    dir.Write("FILES/C.ZIP", std::string(2048, 'x'));
    AddDownload("C:\\FILES\\A.ZIP");
    AddDownload("C:\\FILES\\GONE.ZIP");
    AddDownload("C:\\FILES\\B.ZIP");
    AddDownload("C:\\FILES\\C.ZIP");
  }
};

TEST_F(DownloadsTest, ChargesAndLogsTheFilesStillOnDisk) {
  g_run.TextLogEnabled = true;
  ASSERT_EQ(TextAppender::Open("C:\\BIMODEM.LOG", WhenMissing::kCreate, &OpenTextLog()), kDosOk);
  ASSERT_TRUE(RunStep(Downloads).returned());
  // Closed before the file is read back, so that no line is still held by the appender.
  OpenTextLog().Close();
  // The sums are 5 + 3 files, 100 + 4 KB and 10 + 4 KB: the missing file adds to none of them.
  EXPECT_EQ(g_run.DownloadKB, 4);
  EXPECT_EQ(g_run.Caller.TotalDownloadFiles(), 8);
  EXPECT_EQ(g_run.Caller.TotalDownloadKB(), 104);
  EXPECT_EQ(g_run.Caller.TodayDownloadKB(), 14);
  EXPECT_EQ(g_run.DownloadCount, 4);  // the missing one still counts
  EXPECT_EQ(dir.Read("BIMODEM.LOG"),
            CrLfLines({"15-Apr-91 14:08:10 C:\\FILES\\A.ZIP - JOHN DOE  - BiModem",
                       "15-Apr-91 14:08:10 C:\\FILES\\B.ZIP - JOHN DOE  - BiModem",
                       "15-Apr-91 14:08:10 C:\\FILES\\C.ZIP - JOHN DOE  - BiModem"}));
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(Downloads)");
}

TEST_F(DownloadsTest, WithoutTheTextLogTheCountsChangeAllTheSame) {
  ASSERT_TRUE(RunStep(Downloads).returned());
  EXPECT_EQ(g_run.DownloadKB, 4);
  EXPECT_EQ(g_run.Caller.TotalDownloadFiles(), 8);
  EXPECT_FALSE(dir.Exists("BIMODEM.LOG"));
}

// The same three files and 4 KB now pass each limit: 65534 + 3 and 65533 + 4 both make 65537 and
// must stay at 65535, while 32765 + 4 makes 32769 and must stay at 32767.
TEST_F(DownloadsTest, SumsStopAtTheTopOfTheirFields) {
  g_run.Caller.SetTotalDownloadFiles(65534);
  g_run.Caller.SetTotalDownloadKB(65533);
  g_run.Caller.SetTodayDownloadKB(32765);
  ASSERT_TRUE(RunStep([] {
                g_run.DownloadKB = 32765;
                Downloads();
              }).returned());
  EXPECT_EQ(g_run.DownloadKB, 32767);
  EXPECT_EQ(g_run.Caller.TotalDownloadFiles(), 65535);
  EXPECT_EQ(g_run.Caller.TotalDownloadKB(), 65535);
  EXPECT_EQ(g_run.Caller.TodayDownloadKB(), 32767);
}

}  // namespace
}  // namespace tarvik
