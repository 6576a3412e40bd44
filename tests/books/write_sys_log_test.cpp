// System log lines on a temporary board.
#include <gtest/gtest.h>

#include <string>

#include "books/books_step_fixture.h"
#include "books/books_steps.h"
#include "support/bbs_fixture.h"
#include "support/step_outcome.h"

namespace tarvik {
namespace {

using test::CrLfLines;
using test::RunStep;

// WriteSysLog appends the run's transfers to the file named here, and the tests compare the whole
// log afterwards.
class WriteSysLogTest : public test::BooksStepTest {
 protected:
  WriteSysLogTest() { g_run.SystemLogFile = "C:\\LOGS\\SYSTEM.LOG"; }
};

// Lines are grouped by direction, not sorted by time: the download of 14:05:00 follows the upload
// of 14:09:00. None of the three files exists on disk, and the log's 0x1A is dropped before the
// first new line.
TEST_F(WriteSysLogTest, UploadsFirstThenDownloadsWhetherOnDiskOrNot) {
  dir.Write("LOGS/system.log", "+ 14:00:00  JOHN DOE logged in\r\n\x1A");
  AddDownload("C:\\FILES\\SENT.ZIP", "14:05:00");
  AddUpload("C:\\UP\\FOO.ZIP", "Game", "14:07:09");
  AddUpload("C:\\UP\\BAR.ZIP", "", "14:09:00");
  ASSERT_TRUE(RunStep(WriteSysLog).returned());
  EXPECT_EQ(
      dir.Read("LOGS/system.log"),
      CrLfLines({"+ 14:00:00  JOHN DOE logged in", "> 14:07:09  Upload [Bimodem] C:\\UP\\FOO.ZIP",
                 "> 14:09:00  Upload [Bimodem] C:\\UP\\BAR.ZIP",
                 "> 14:05:00  Download [Bimodem] C:\\FILES\\SENT.ZIP"}));
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(WriteSysLog)");
}

TEST_F(WriteSysLogTest, OneUploadOneLine) {
  dir.Write("LOGS/SYSTEM.LOG", "");
  AddUpload("C:\\UP\\FOO.ZIP", "Game", "14:07:09");
  ASSERT_TRUE(RunStep(WriteSysLog).returned());
  EXPECT_EQ(dir.Read("LOGS/SYSTEM.LOG"), "> 14:07:09  Upload [Bimodem] C:\\UP\\FOO.ZIP\r\n");
}

// A missing log, an empty name and a name that is a directory are all passed over without stopping
// the run.
TEST_F(WriteSysLogTest, NeverCreatesTheLog) {
  AddUpload("C:\\UP\\FOO.ZIP", "Game");
  for (const char* path : {"C:\\LOGS\\SYSTEM.LOG", "", "C:\\LOGS"}) {
    g_run.SystemLogFile = path;
    // This makes the LOGS directory exist, so a log that is still absent was not held back by a
    // missing directory.
    dir.Write("LOGS/.keep", "");
    ASSERT_TRUE(RunStep(WriteSysLog).returned()) << path;
    EXPECT_FALSE(dir.Exists("LOGS/SYSTEM.LOG")) << path;
  }
}

// The 0x1A is still there, which shows that the log is not even trimmed when there is nothing to
// append.
TEST_F(WriteSysLogTest, NothingTransferredLeavesTheLogAlone) {
  dir.Write("LOGS/SYSTEM.LOG", "x\x1A");
  ASSERT_TRUE(RunStep(WriteSysLog).returned());
  EXPECT_EQ(dir.Read("LOGS/SYSTEM.LOG"), "x\x1A");
}

}  // namespace
}  // namespace tarvik
