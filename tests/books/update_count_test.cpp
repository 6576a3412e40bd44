// Download counters on real listings in a temporary board.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "books/books_step_fixture.h"
#include "books/books_steps.h"
#include "platform/file_fault.h"
#include "support/bbs_fixture.h"
#include "support/step_outcome.h"

namespace tarvik {
namespace {

using test::CrLfLines;
using test::RunStep;

class UpdateCountTest : public test::BooksStepTest {};

TEST_F(UpdateCountTest, RaisesEveryMatchingLineOfTheFilesDirectory) {
  dir.Write("FILES/FILES.BBS", CrLfLines({
                                   "FOO.ZIP      [12] Some game",
                                   "BAR.ZIP       Not downloaded",
                                   "foo.zip       lower case does not match",
                                   "FOO.ZIP      [3] listed twice",
                               }));
  AddDownload("C:\\FILES\\FOO.ZIP");
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), CrLfLines({
                                             "FOO.ZIP      [13] Some game",
                                             "BAR.ZIP       Not downloaded",
                                             "foo.zip       lower case does not match",
                                             "FOO.ZIP      [4] listed twice",
                                         }));
  EXPECT_FALSE(dir.Exists("FILES/Files.New"));
  EXPECT_EQ(console.written, "Updating Download Counters....\r\nUpdating FOO.ZIP\r\n");
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(UpdateCount)");
}

TEST_F(UpdateCountTest, EachEntryRewritesItsListingOnce) {
  dir.Write("FILES/FILES.BBS", CrLfLines({
                                   "FOO.ZIP       Some game",
                                   "BAR.ZIP      [9] Other",
                                   "READ.ME       Read me",
                                   "README.TXT    Read me too",
                               }));
  AddDownload("C:\\FILES\\FOO.ZIP");
  AddDownload("C:\\FILES\\BAR.ZIP");
  AddDownload("C:\\FILES\\FOO.ZIP");
  AddDownload("C:\\FILES\\READ");  // no extension: a plain prefix
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), CrLfLines({
                                             "FOO.ZIP      [2] Some game",
                                             "BAR.ZIP      [10] Other",
                                             "READ.ME      [1] Read me",
                                             "README.TXT   [1] Read me too",
                                         }));
}

TEST_F(UpdateCountTest, APathThatNamesNoFileRaisesNoCounter) {
  const std::string listing = CrLfLines({"FOO.ZIP      [12] Some game", "BAR.ZIP       Other"});
  dir.Write("FILES/FILES.BBS", listing);
  AddDownload("C:\\FILES\\");
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), listing);
  EXPECT_EQ(console.written, "Updating Download Counters....\r\nUpdating \r\n");
}

// What follows the end mark (the door's own appends can land there) is carried over whole.
TEST_F(UpdateCountTest, KeepsTheEndMarkWithWhatFollowsItAndLongLinesWhole) {
  std::string long_tail(300, 'L');
  dir.Write("FILES/FILES.BBS", "FOO.ZIP      [41] " + long_tail + "\r\nBAR.ZIP       " + long_tail +
                                   "\r\n\x1A"
                                   "after the mark\r\n");
  AddDownload("C:\\FILES\\FOO.ZIP");
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), "FOO.ZIP      [42] " + long_tail + "\r\nBAR.ZIP       " +
                                             long_tail +
                                             "\r\n\x1A"
                                             "after the mark\r\n");
}

TEST_F(UpdateCountTest, ListingInAnyLetterCaseIsReplacedNotDoubled) {
  dir.Write("FILES/files.bbs", CrLfLines({"FOO.ZIP      [1] x"}));
  dir.Write("FILES/FILES.NEW", "stale");
  AddDownload("C:\\FILES\\FOO.ZIP");
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_EQ(dir.Read("FILES/files.bbs"), CrLfLines({"FOO.ZIP      [2] x"}));
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path() / "FILES")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2);  // .keep and the listing
}

TEST_F(UpdateCountTest, PassesOverADirectoryWithoutAListing) {
  dir.Write("FILES/FILES.BBS", CrLfLines({"BAR.ZIP       x"}));
  AddDownload("C:\\OTHER\\FOO.ZIP");
  AddDownload("C:\\FILES\\BAR.ZIP");
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_FALSE(dir.Exists("OTHER"));
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), CrLfLines({"BAR.ZIP      [1] x"}));
  EXPECT_EQ(console.written,
            "Updating Download Counters....\r\nUpdating FOO.ZIP\r\nUpdating BAR.ZIP\r\n");
}

TEST_F(UpdateCountTest, NoDownloadsNoWord) {
  dir.Write("FILES/FILES.BBS", "FOO.ZIP       x\r\n\x1A");
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_EQ(console.written, "");
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), "FOO.ZIP       x\r\n\x1A");
}

TEST_F(UpdateCountTest, AFailedWriteLeavesTheOldListingAsItWas) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  const std::string before = CrLfLines({"FOO.ZIP      [12] Some game", "BAR.ZIP       x"});
  dir.Write("FILES/FILES.BBS", before);
  AddDownload("C:\\FILES\\FOO.ZIP");
  test::ScopedEnv fault("TARVIK_FAIL_WRITE", "Files.New");
  test::StepOutcome outcome = RunStep(UpdateCount);
  ASSERT_TRUE(outcome.failed());
  EXPECT_EQ(outcome.failure_code, 101);
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), before);
}

}  // namespace
}  // namespace tarvik
