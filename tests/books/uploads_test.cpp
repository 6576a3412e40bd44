// Upload listings, credits and text-log lines on a temporary board.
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

// Tests prepare the files on disk, the caller's totals and the list behind AddUpload, then run
// Uploads and read its results back from the directory and from g_run.
class UploadsTest : public test::BooksStepTest {
 protected:
  // Both totals are 16-bit fields, so a test can start them just below 65535 to see how the sums
  // end.
  void SetCaller(uint16_t files, uint16_t kb) {
    g_run.Caller.SetTotalUploadFiles(files);
    g_run.Caller.SetTotalUploadKB(kb);
  }
  // Opens the text log as OpenLogs does, so the step can append to it.
  void OpenTextLogAt(const std::string& path) {
    g_run.TextLogEnabled = true;
    // A failed ASSERT leaves just this helper; the test that called it goes on and fails at its
    // own checks.
    ASSERT_EQ(TextAppender::Open(path, WhenMissing::kCreate, &OpenTextLog()), kDosOk);
  }
};

// An upload missing from disk is neither listed, credited nor logged. One on disk without a
// description is credited and logged but left out of the listing, and sets DescriptionsNeeded.
TEST_F(UploadsTest, ListsCreditsAndLogsEveryFileOnDisk) {
  dir.Write("UP/FOO.ZIP", std::string(1536, 'x'));
  dir.Write("UP/FILENAME.EXT", std::string(2560, 'x'));
  dir.Write("UP/NODESC.TXT", std::string(511, 'x'));
  // The old listing ends in the end-of-file byte 0x1A. It has to go before new lines are appended,
  // or they would stand behind the mark.
  dir.Write("UP/FILES.BBS", CrLfLines({"OLD.ZIP       Old entry"}) + "\x1A");
  dir.Write("BIMODEM/BIMODEM.LOG", "earlier line\r\n");
  SetCaller(7, 65000);
  OpenTextLogAt("C:\\BIMODEM\\BIMODEM.LOG");
  AddUpload("C:\\UP\\FOO.ZIP", "Game");
  AddUpload("C:\\UP\\GONE.ZIP", "Not on disk");
  AddUpload("C:\\UP\\FILENAME.EXT", "Twelve");
  AddUpload("C:\\UP\\NODESC.TXT", "");
  ASSERT_TRUE(RunStep(Uploads).returned());
  OpenTextLog().Close();

  // Names are padded to 14 columns, so the twelve characters of FILENAME.EXT still leave two
  // blanks before the description.
  EXPECT_EQ(dir.Read("UP/FILES.BBS"), CrLfLines({
                                          "OLD.ZIP       Old entry",
                                          "FOO.ZIP       Game",
                                          "FILENAME.EXT  Twelve",
                                      }));
  EXPECT_EQ(dir.Read("BIMODEM/BIMODEM.LOG"),
            CrLfLines({"earlier line", "15-Apr-91 14:07:09 C:\\UP\\FOO.ZIP - JOHN DOE  - BiModem",
                       "15-Apr-91 14:07:09 C:\\UP\\FILENAME.EXT - JOHN DOE  - BiModem",
                       "15-Apr-91 14:07:09 C:\\UP\\NODESC.TXT - JOHN DOE  - BiModem"}));
  // Sizes round to the nearest KB with halves going to the even neighbour: 1536 bytes are 1.5 and
  // give 2, 2560 are 2.5 and also give 2, 511 give 0. The caller's 65000 KB thus becomes 65004.
  EXPECT_EQ(g_run.UploadKB, 4);  // 2 + 2 + 0
  EXPECT_EQ(g_run.Caller.TotalUploadFiles(), 10);
  EXPECT_EQ(g_run.Caller.TotalUploadKB(), 65004);
  EXPECT_TRUE(g_run.DescriptionsNeeded);
  EXPECT_FALSE(dir.Exists("UP/PFILES.BBS"));
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(Uploads)");
}

// With PrivateUploads on, a leading slash or backslash sends an upload to PFiles.BBS, and the mark
// is removed both from the line and from the stored description.
TEST_F(UploadsTest, PrivateUploadsGoToThePrivateListingWithoutTheirPrefix) {
  g_run.PrivateUploads = true;
  for (const char* f : {"UP/A.ZIP", "UP/B.ZIP", "UP/C.ZIP", "UP/D.ZIP"}) dir.Write(f, "x");
  AddUpload("C:\\UP\\A.ZIP", "/Private stuff");
  AddUpload("C:\\UP\\B.ZIP", "\\Private stuff");
  // A lone slash leaves an empty description, yet the file is still listed, unlike an upload that
  // had no text from the start.
  AddUpload("C:\\UP\\C.ZIP", "/");
  AddUpload("C:\\UP\\D.ZIP", "Public");
  ASSERT_TRUE(RunStep(Uploads).returned());
  EXPECT_EQ(dir.Read("UP/PFiles.BBS"), CrLfLines({
                                           "A.ZIP         Private stuff",
                                           "B.ZIP         Private stuff",
                                           "C.ZIP         ",
                                       }));
  EXPECT_EQ(dir.Read("UP/Files.BBS"), CrLfLines({"D.ZIP         Public"}));
  EXPECT_EQ(g_run.Uploads[0].Description, "Private stuff");
  EXPECT_EQ(g_run.Uploads[2].Description, "");
  EXPECT_FALSE(g_run.DescriptionsNeeded);  // the prefix alone asks for nothing
}

TEST_F(UploadsTest, WithoutPrivateUploadsThePrefixStaysInThePublicListing) {
  dir.Write("UP/A.ZIP", "x");
  AddUpload("C:\\UP\\A.ZIP", "/Private stuff");
  ASSERT_TRUE(RunStep(Uploads).returned());
  EXPECT_EQ(dir.Read("UP/Files.BBS"), CrLfLines({"A.ZIP         /Private stuff"}));
}

// GONE.ZIP has no description either, but a file that is not on disk does not set
// DescriptionsNeeded.
TEST_F(UploadsTest, ListingsAreCreatedEvenWhenNoUploadIsOnDisk) {
  g_run.PrivateUploads = true;
  AddUpload("C:\\UP\\GONE.ZIP", "");
  ASSERT_TRUE(RunStep(Uploads).returned());
  EXPECT_EQ(dir.Read("UP/Files.BBS"), "");
  EXPECT_TRUE(dir.Exists("UP/Files.BBS"));
  EXPECT_TRUE(dir.Exists("UP/PFiles.BBS"));
  EXPECT_FALSE(g_run.DescriptionsNeeded);
  EXPECT_EQ(g_run.UploadKB, 0);
}

TEST_F(UploadsTest, NoUploadsTouchesNothing) {
  ASSERT_TRUE(RunStep(Uploads).returned());
  EXPECT_FALSE(dir.Exists("UP/Files.BBS"));
}

// CR, LF and 0x1A each become one blank, so the text stays on the line of A.ZIP: two blanks after
// Nice and one at the end.
TEST_F(UploadsTest, CallerTextCannotAddListingLines) {
  dir.Write("UP/A.ZIP", "x");
  AddUpload("C:\\UP\\A.ZIP", "Nice\r\nFAKE.ZIP      Injected\x1A");
  ASSERT_TRUE(RunStep(Uploads).returned());
  EXPECT_EQ(dir.Read("UP/Files.BBS"), CrLfLines({"A.ZIP         Nice  FAKE.ZIP      Injected "}));
}

// The file counts 3 KB. 32766 + 3 would pass the signed 16-bit limit and stays at 32767; 65535 + 1
// files and 65534 + 3 KB both stay at 65535 instead of wrapping to small totals.
TEST_F(UploadsTest, SumsStopAtTheTopOfTheirFields) {
  dir.Write("UP/A.ZIP", std::string(3 * 1024, 'x'));
  SetCaller(65535, 65534);
  g_run.UploadKB = 0;
  AddUpload("C:\\UP\\A.ZIP", "x");
  ASSERT_TRUE(RunStep([] {
                // Uploads adds to what UploadKB already holds, so the start value decides whether
                // the limit is reached.
                g_run.UploadKB = 32766;
                Uploads();
              }).returned());
  EXPECT_EQ(g_run.UploadKB, 32767);
  EXPECT_EQ(g_run.Caller.TotalUploadFiles(), 65535);
  EXPECT_EQ(g_run.Caller.TotalUploadKB(), 65535);
}

// The listing goes to UploadDirectory, not to the directory in the upload's own path, which is why
// changing that setting is enough to make the step fail.
TEST_F(UploadsTest, AListingThatCannotBeCreatedIsARunFailure) {
  g_run.UploadDirectory = "C:\\NOSUCHDIR";
  AddUpload("C:\\UP\\A.ZIP", "x");
  test::StepOutcome outcome = RunStep(Uploads);
  EXPECT_TRUE(outcome.failed());
}

}  // namespace
}  // namespace tarvik
