// The run's last word on its uploads: at its end, each one credited and still without a line
// gets it; a failure of that listing is recorded after the run's own failure, never in its
// place, and is tried once.
#include "tarvik/unlisted_uploads.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "books/books_step_fixture.h"
#include "run/current_procedure.h"
#include "tarvik/exit_handler.h"

namespace tarvik::test {
namespace {

class UnlistedUploadsTest : public BooksStepTest {
 protected:
  UploadEntry& Credited(const std::string& name, const std::string& description) {
    dir.Write("UP/" + name, std::string(100, 'x'));
    AddUpload("C:\\UP\\" + name, description);
    UploadEntry& entry = g_run.Uploads[g_run.UploadCount - 1];
    entry.Credited = true;
    return entry;
  }

  // The run's own failure as the exit handler records it, then this procedure.
  RunEnding EndWithFailure(int code, const char* tag) {
    g_run.CurrentProcedure = tag;
    RunEnding ending{code, FailureAddress{0x1234, 0x0056}};
    ExitHandler(ending);
    ListUnlistedUploadsAtEnd(ending);
    return ending;
  }
};

TEST_F(UnlistedUploadsTest, EachCreditedUploadWithoutALineGetsOneInItsListing) {
  g_run.PrivateUploads = true;
  Credited("BARE.ZIP", "");
  Credited("DONE.ZIP", "Listed already").Listed = true;
  UploadEntry& hidden = Credited("MINE.ZIP", "Only for me");  // its line was lost to a failure
  hidden.Private = true;
  AddUpload("C:\\UP\\NOTYET.ZIP", "");  // never reached by the upload step
  dir.Write("UP/NOTYET.ZIP", "n");
  Credited("GONE.ZIP", "");
  std::filesystem::remove(dir / "UP/GONE.ZIP");
  RunEnding ending{0, {}};
  ListUnlistedUploadsAtEnd(ending);
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_EQ(dir.Read("UP/Files.BBS"), "BARE.ZIP      \r\n");
  EXPECT_EQ(dir.Read("UP/PFiles.BBS"), "MINE.ZIP      Only for me\r\n");
  EXPECT_FALSE(dir.Exists("Errors.Dat"));
  // Listed now: a second end adds nothing.
  ListUnlistedUploadsAtEnd(ending);
  EXPECT_EQ(dir.Read("UP/Files.BBS"), "BARE.ZIP      \r\n");
}

TEST_F(UnlistedUploadsTest, AFailedListingIsRecordedAfterTheRunsOwnFailure) {
  struct Case {
    const char* name;
    int code;  // the run's own end: 0, a Ctrl-Break, or a failure already recorded
    int exit_code;
  };
  for (const Case& c : {Case{"a failure first", 101, 101}, Case{"a planned end", 0, 5},
                        Case{"a Ctrl-Break", 255, 5}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir / "UP");
    std::filesystem::remove(dir / "Errors.Dat");
    g_run.UploadCount = 0;
    Credited("BARE.ZIP", "");
    // A listing that is a directory cannot be opened: 5.
    std::filesystem::create_directories(dir / "UP/Files.BBS");
    RunEnding ending{c.code, {}};
    if (c.code == 101) {
      ending = EndWithFailure(c.code, tags::kWriteSysLog);
    } else {
      ListUnlistedUploadsAtEnd(ending);
    }
    EXPECT_EQ(ending.exit_code, c.exit_code);
    std::string errors = dir.Read("Errors.Dat");
    std::string listing_failure = "Error Code Generated: 5 ";
    if (c.code == 101) {
      ASSERT_NE(errors.find("Error Code Generated: 101 Address: 1234:0056\r\n"
                            "Procedure(WriteSysLog)\r\n"),
                std::string::npos)
          << errors;
      EXPECT_GT(errors.find(listing_failure), errors.find("Procedure(WriteSysLog)"));
    }
    std::size_t at = errors.find(listing_failure);
    ASSERT_NE(at, std::string::npos) << errors;
    EXPECT_NE(errors.find("Procedure (PromptForDescription)\r\n", at), std::string::npos);
    EXPECT_EQ(errors.find(listing_failure, at + 1), std::string::npos) << "tried again";
    EXPECT_FALSE(g_run.Uploads[0].Listed);
  }
}

}  // namespace
}  // namespace tarvik::test
