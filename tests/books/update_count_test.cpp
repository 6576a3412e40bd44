// Download counters on real listings in a temporary board.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "books/books_step_fixture.h"
#include "books/books_steps.h"
#include "books/counter_reference.h"
#include "platform/files/file_fault.h"
#include "support/bbs_fixture.h"
#include "support/step_outcome.h"

namespace tarvik {
namespace {

using test::CrLfLines;
using test::RunStep;

// Adds nothing to the shared board and just gives these tests a suite name of their own.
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
  // Files.New is the copy written beside the listing. It has to be gone once it has taken the
  // listing's place.
  EXPECT_FALSE(dir.Exists("FILES/Files.New"));
  EXPECT_EQ(console.written, "Updating Download Counters....\r\nUpdating FOO.ZIP\r\n");
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(UpdateCount)");
}

TEST_F(UpdateCountTest, EveryEntryCountsInItsDirectorysOnePass) {
  dir.Write("FILES/FILES.BBS", CrLfLines({
                                   "FOO.ZIP       Some game",
                                   "BAR.ZIP      [9] Other",
                                   "READ.ME       Read me",
                                   "README.TXT    Read me too",
                               }));
  AddDownload("C:\\FILES\\FOO.ZIP");
  AddDownload("C:\\FILES\\BAR.ZIP");
  AddDownload("C:\\FILES\\FOO.ZIP");
  // READ begins both READ.ME and README.TXT, so one download raises two lines. FOO.ZIP was
  // downloaded twice and goes from no counter to [2] in the same pass.
  AddDownload("C:\\FILES\\READ");  // no extension: a plain prefix
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), CrLfLines({
                                             "FOO.ZIP      [2] Some game",
                                             "BAR.ZIP      [10] Other",
                                             "READ.ME      [1] Read me",
                                             "README.TXT   [1] Read me too",
                                         }));
}

// The one pass over a directory's listing gives byte for byte what one rewrite per download
// entry gives, and shows the same progress lines.
TEST_F(UpdateCountTest, OnePassPerListingEqualsOneRewritePerEntry) {
  const std::string long_line = "FOO.ZIP       " + std::string(300, 'L');
  // The lines gather the counters that are hard to read: blanks, letters, a missing bracket, a
  // negative and a huge number. The FOO.ZIP line after the end mark must not be counted, though it
  // begins with a downloaded name.
  const std::string files = CrLfLines({
                                "FOO.ZIP      [12] Some game",
                                "FOO.ZIPX     prefix of a longer name",
                                "FOO          short name",
                                "FOO",
                                "FO",
                                "F",
                                "",
                                "FOO.ZIP",
                                "FOO.ZIP      [ 5] blanks",
                                "FOO.ZIP      [ab] letters",
                                "FOO.ZIP      [999] three digits",
                                "FOO.ZIP      [9]",
                                "FOO.ZIP      [",
                                "FOO.ZIP      [12",
                                "FOO.ZIP      ]x[",
                                "FOO.ZIP      [-3] negative",
                                "FOO.ZIP      [99999999999999999999] huge",
                                "foo.zip       lower case",
                                "READ.ME       Read me",
                                "README.TXT    Read me too",
                                long_line,
                            }) +
                            "LAST.ZIP      no line end\x1A"
                            "FOO.ZIP after the mark\r\n";
  const std::string more = "BAR.ZIP      [1] x\nFOO.ZIP       lone LF\rFOO.ZIP CR alone\r\n";
  // The order matters. Directories alternate, one has no listing, and one path names no file.
  // FOO[1 matches the bare line FOO only because the entry FOO has turned it into FOO[1] before.
  const std::vector<std::string> downloads = {
      "C:\\FILES\\FOO.ZIP", "C:\\MORE\\BAR.ZIP", "C:\\FILES\\FOO",      "C:\\NONE\\FOO.ZIP",
      "C:\\FILES\\FOO.ZIP", "C:\\FILES\\READ",   "C:\\FILES\\",         "C:\\MORE\\FOO.ZIP",
      "C:\\FILES\\F",       "C:\\FILES\\FOO[1",  "C:\\FILES\\LAST.ZIP", "C:\\MORE\\FOO.ZIP",
      // The same directory spelled otherwise: its listing is rewritten a second time, after
      // the first rewrite is in place.
      "c:\\files\\FOO.ZIP",
  };
  auto lay_out = [&] {
    dir.Write("FILES/FILES.BBS", files);
    dir.Write("MORE/FILES.BBS", more);
  };
  // The heading appears once per run, so 13 times for the single entries and once for the combined
  // run. It is taken out to leave the "Updating" lines of the files, which must agree.
  auto progress = [&] {
    std::string lines = console.written;
    for (std::size_t at;
         (at = lines.find("Updating Download Counters....\r\n")) != std::string::npos;) {
      // 32 is the length of the heading: 30 characters and CR LF.
      lines.erase(at, 32);
    }
    // Emptied so that the next run's output is not mixed with this one's.
    console.written.clear();
    return lines;
  };

  lay_out();
  for (const std::string& path : downloads) {
    // Starting from 0 puts each path in the first slot, so this run sees a single download.
    g_run.DownloadCount = 0;
    AddDownload(path);
    ASSERT_TRUE(RunStep(UpdateCount).returned());
  }
  // Kept now, because the second layout overwrites both listings.
  const std::string files_per_entry = dir.Read("FILES/FILES.BBS");
  const std::string more_per_entry = dir.Read("MORE/FILES.BBS");
  const std::string progress_per_entry = progress();

  // The runs above changed the listings, so the combined run needs the original ones again.
  lay_out();
  g_run.DownloadCount = 0;
  for (const std::string& path : downloads) AddDownload(path);
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), files_per_entry);
  EXPECT_EQ(dir.Read("MORE/FILES.BBS"), more_per_entry);
  EXPECT_EQ(progress(), progress_per_entry);
  // The cases above do change: the comparison is not between two untouched listings.
  EXPECT_NE(files_per_entry, files);
  // Shows that each entry works on the line as the ones before it left it: FOO becomes FOO[1] by
  // the entry FOO, then FOO[1][1] by F, then FOO[1][1][1] by FOO[1.
  EXPECT_NE(files_per_entry.find("FOO[1][1]"), std::string::npos) << files_per_entry;
  EXPECT_FALSE(dir.Exists("NONE"));
}

// An empty name is a prefix of every line, so matching it like the others would raise the whole
// listing. The progress line is still shown, with nothing after "Updating".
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
  // The literal is broken after \x1A because the "a" of "after" is a hex digit and would be taken
  // into the escape.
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
  // A leftover copy from before, spelled in another letter case than Files.New. It must neither
  // end up in the listing nor remain beside it.
  dir.Write("FILES/FILES.NEW", "stale");
  AddDownload("C:\\FILES\\FOO.ZIP");
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_EQ(dir.Read("FILES/files.bbs"), CrLfLines({"FOO.ZIP      [2] x"}));
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path() / "FILES")) {
    (void)e;
    ++entries;
  }
  // A new listing under another spelling, or the stale copy left in place, would make it three.
  EXPECT_EQ(entries, 2);  // .keep and the listing
}

TEST_F(UpdateCountTest, PassesOverADirectoryWithoutAListing) {
  dir.Write("FILES/FILES.BBS", CrLfLines({"BAR.ZIP       x"}));
  // The directory without a listing comes first, to show that it is not created and does not keep
  // the next one from being updated.
  AddDownload("C:\\OTHER\\FOO.ZIP");
  AddDownload("C:\\FILES\\BAR.ZIP");
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_FALSE(dir.Exists("OTHER"));
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), CrLfLines({"BAR.ZIP      [1] x"}));
  EXPECT_EQ(console.written,
            "Updating Download Counters....\r\nUpdating FOO.ZIP\r\nUpdating BAR.ZIP\r\n");
}

// Without downloads the listing is not touched, so even its end mark stays.
TEST_F(UpdateCountTest, NoDownloadsNoWord) {
  dir.Write("FILES/FILES.BBS", "FOO.ZIP       x\r\n\x1A");
  ASSERT_TRUE(RunStep(UpdateCount).returned());
  EXPECT_EQ(console.written, "");
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), "FOO.ZIP       x\r\n\x1A");
}

// Listings of some megabytes, so lines, line end pairs and matching lines straddle the
// blocks the door reads and writes, and one line is longer than any block.
TEST_F(UpdateCountTest, LongListingsComeOutAsTheLineByLineRuleHasThem) {
  // The names are A, AB, A.ZIP, AB and A, so a line beginning with AB is raised four times in one
  // pass.
  for (const std::string& name : test::RandomListingNames()) AddDownload("C:\\FILES\\" + name);
  std::mt19937 random(1991);
  // Counting stops at an end mark, so marks are allowed just in the last 2000 lines of the first
  // listing. An earlier one would leave the long line and most of the rest merely copied.
  std::vector<std::string> listings = {
      test::RandomListing(random, 90000, false) + "A [3] " + std::string(2300000, 'z') +
          "\r\n" + test::RandomListing(random, 2000, true),
      test::RandomListing(random, 160000, false),
  };
  for (const std::string& listing : listings) {
    dir.Write("FILES/FILES.BBS", listing);
    ASSERT_TRUE(RunStep(UpdateCount).returned());
    // Compared inside EXPECT_TRUE so that a failure reports the size and does not print megabytes
    // of listing.
    EXPECT_TRUE(dir.Read("FILES/FILES.BBS") ==
                test::RaisedByReference(listing, test::RandomListingNames()))
        << "a listing of " << listing.size() << " bytes";
  }
}

// Listings are replaced side by side: whichever replacement fails, the step fails with it,
// every listing is its old or its new self, and no copy is left behind.
TEST_F(UpdateCountTest, AFailedReplacementFailsTheStepAndLeavesEveryListingWhole) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  const char* areas[] = {"ONE", "TWO", "THREE"};
  // Each fault names an operation, which occurrence of it fails, and the error it fails with.
  // Moving the failing sync from the first to the third varies how far the other replacements have
  // come.
  for (const char* fault : {"sync:1:EIO", "sync:2:EIO", "sync:3:EIO", "rename:2:EACCES"}) {
    SCOPED_TRACE(fault);
    // Each round writes its listings and downloads anew, since the round before may have raised
    // some of the counters.
    g_run.DownloadCount = 0;
    for (const char* area : areas) {
      dir.Write(std::string(area) + "/FILES.BBS", CrLfLines({"FOO.ZIP      [1] x"}));
      AddDownload(std::string("C:\\") + area + "\\FOO.ZIP");
    }
    test::ScopedEnv fail("TARVIK_FAIL_OP", fault);
    // The occurrences are counted from here. Without the reset, the operations of earlier rounds
    // would shift which one fails.
    ResetFileOpCounts();
    test::StepOutcome outcome = RunStep(UpdateCount);
    ASSERT_TRUE(outcome.failed());
    EXPECT_NE(outcome.failure_code, 0);
    for (const char* area : areas) {
      std::string listing = dir.Read(std::string(area) + "/FILES.BBS");
      // Which replacements were finished when the fault struck is not fixed, so [1] and [2] are
      // both accepted, but no partly written listing.
      EXPECT_TRUE(listing == CrLfLines({"FOO.ZIP      [1] x"}) ||
                  listing == CrLfLines({"FOO.ZIP      [2] x"}))
          << area << ": " << listing;
      EXPECT_FALSE(dir.Exists(std::string(area) + "/Files.New")) << area;
    }
  }
}

TEST_F(UpdateCountTest, AFailedWriteLeavesTheOldListingAsItWas) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  const std::string before = CrLfLines({"FOO.ZIP      [12] Some game", "BAR.ZIP       x"});
  dir.Write("FILES/FILES.BBS", before);
  AddDownload("C:\\FILES\\FOO.ZIP");
  // The fault hits the copy and not the listing, so the step fails before the old listing is
  // replaced.
  test::ScopedEnv fault("TARVIK_FAIL_WRITE", "Files.New");
  test::StepOutcome outcome = RunStep(UpdateCount);
  ASSERT_TRUE(outcome.failed());
  EXPECT_EQ(outcome.failure_code, 101);
  // The listing still shows [12], because the raised counter was on its way to the copy alone.
  EXPECT_EQ(dir.Read("FILES/FILES.BBS"), before);
}

}  // namespace
}  // namespace tarvik
