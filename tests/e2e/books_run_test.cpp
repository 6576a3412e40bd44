// The bookkeeping's roads through a whole run of the door: what the transfer log holds, or
// whether there is one, decides what the run books and shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/bbs_fixture.h"

namespace tarvik::test {
namespace {

class BooksRun : public ::testing::Test {
 protected:
  // Keeps the caller record as the fixture wrote it, so that a test can show a run left it byte
  // for byte the same.
  BooksRun() { exit_info = board.dir.Read("ExitInfo.BBS"); }

  // The scenario must be on disk before the door starts, because the simulator plays it during
  // that run. A test may call this more than once on the same board.
  ProcessResult Run(const std::string& scenario) {
    board.WriteScenario(scenario);
    return board.RunDoor();
  }
  static bool Has(const ProcessResult& r, const std::string& text) {
    return r.output.find(text) != std::string::npos;
  }

  BbsFixture board;
  std::string exit_info;
};

TEST_F(BooksRun, MissingTransferLogStopsBeforeAnythingIsWrittenBack) {
  // A missing log ends the run with a message but not as a run-time error: the exit code is 0 and
  // Errors.Dat is not made.
  ProcessResult r = Run("nolog\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(Has(r, "Bimodem's Internal Log File NOT found!")) << r.output;
  EXPECT_EQ(board.dir.Read("ExitInfo.BBS"), exit_info);
  EXPECT_FALSE(board.dir.Exists("Errors.Dat"));
}

TEST_F(BooksRun, EmptyTransferLogIsDeletedSilently) {
  ProcessResult r = Run("logbytes|0\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(board.dir.Exists("T$R$V$K.TMP"));
  EXPECT_FALSE(Has(r, "NOT found")) << r.output;
  EXPECT_EQ(board.dir.Read("ExitInfo.BBS"), exit_info);
  EXPECT_FALSE(board.dir.Exists("Errors.Dat"));
}

TEST_F(BooksRun, PartialTransferLogIsAReadFailureOfTheReader) {
  // The log is left at 100 bytes, which the reader cannot take as whole records. The run-time
  // error number becomes the exit code, and the transfer log stays on disk, unlike the empty one
  // that is deleted.
  ProcessResult r = Run("record|R| |15|4|1991|13|5|9|C:\\UP\\GAME.ZIP|A game\nlogbytes|100\n");
  EXPECT_EQ(r.exit_code, 100) << r.output;
  std::string errors = board.dir.Read("Errors.Dat");
  EXPECT_NE(errors.find("Procedure(ReadLog)"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Error Code Generated: 100"), std::string::npos) << errors;
  EXPECT_EQ(board.dir.Read("ExitInfo.BBS"), exit_info);
  EXPECT_TRUE(board.dir.Exists("T$R$V$K.TMP"));
}

TEST_F(BooksRun, NothingTransferredShowsNoSummaryButRewritesTheCaller) {
  // A duplicate is reported to the caller but counts as no transfer. Nothing is added to the
  // totals, so the caller record equals the snapshot, and neither log nor listing gains a line.
  ProcessResult r = Run("record|S|D|15|4|1991|13|5|9|c:\\files\\dup.zip|\n");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(Has(r, "C:\\FILES\\DUP.ZIP was a Duplicate!")) << r.output;
  EXPECT_FALSE(Has(r, " - Uploaded ")) << r.output;
  EXPECT_FALSE(Has(r, " - Downloaded ")) << r.output;
  EXPECT_FALSE(Has(r, "Updating Download Counters")) << r.output;
  EXPECT_EQ(board.dir.Read("ExitInfo.BBS"), exit_info);
  EXPECT_EQ(board.dir.Read("LOGS/SYSTEM.LOG"), "");
  EXPECT_FALSE(board.dir.Exists("UP/Files.BBS"));
}

TEST_F(BooksRun, SummaryShowsOnlyTheDirectionsThatMoved) {
  ProcessResult up =
      Run("file|C:\\UP\\GAME.ZIP|3584\n"
          "record|R| |15|4|1991|13|5|9|C:\\UP\\GAME.ZIP|A game\n");
  EXPECT_TRUE(Has(up, "JOHN DOE - Uploaded 1 Files  - 4 KBytes")) << up.output;
  EXPECT_FALSE(Has(up, " - Downloaded ")) << up.output;

  // Puts the board files back, so the second run does not start from the caller record the first
  // one changed.
  board.WriteBoardFiles();
  ProcessResult down =
      Run("record|S| |15|4|1991|13|5|9|C:\\FILES\\GONE.ZIP|\n"
          "record|S| |15|4|1991|13|5|9|C:\\FILES\\GONE.ZIP|\n");
  EXPECT_TRUE(Has(down, "JOHN DOE - Downloaded 2 Files  - 0 KBytes")) << down.output;
  EXPECT_FALSE(Has(down, " - Uploaded ")) << down.output;
}

TEST_F(BooksRun, CountersStayWhenTheOperatorTurnedThemOff) {
  // The switch for the counters is an entry of the configuration, and it reaches the door only
  // when WriteBoardFiles writes it out.
  board.config[5] = "NO";
  board.WriteBoardFiles();
  board.dir.Write("FILES/FILES.BBS", "DOC.TXT      [12] Documentation\r\n");
  ProcessResult r =
      Run("file|C:\\FILES\\DOC.TXT|1024\n"
          "record|S| |15|4|1991|13|5|9|C:\\FILES\\DOC.TXT|\n");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(board.dir.Read("FILES/FILES.BBS"), "DOC.TXT      [12] Documentation\r\n");
  // The short text covers both the heading and the line for a single file. The download itself is
  // still logged.
  EXPECT_FALSE(Has(r, "Updating")) << r.output;
  EXPECT_EQ(board.dir.Read("LOGS/SYSTEM.LOG"),
            "> 13:05:09  Download [Bimodem] C:\\FILES\\DOC.TXT\r\n");
}

TEST_F(BooksRun, ADescriptionCannotAddALineToTheListing) {
  ProcessResult r =
      Run("file|C:\\UP\\GAME.ZIP|1024\n"
          "record|R| |15|4|1991|13|5|9|C:\\UP\\GAME.ZIP|Nice\rFAKE.ZIP      Injected\x1A\n");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  // The carriage return inside the description becomes a space and the 0x1A is dropped, so one
  // record gives exactly one line. A 0x1A left in place would mark the end of the text for DOS
  // programs.
  EXPECT_EQ(board.dir.Read("UP/Files.BBS"), "GAME.ZIP      Nice FAKE.ZIP      Injected\r\n");
}

TEST_F(BooksRun, NoSystemLogIsNoErrorAndIsNotCreated) {
  // The fixture's board has this log, so it is removed first. The listing must still be written
  // without it.
  std::filesystem::remove(board.dir.path() / "LOGS" / "SYSTEM.LOG");
  ProcessResult r =
      Run("file|C:\\UP\\GAME.ZIP|1024\n"
          "record|R| |15|4|1991|13|5|9|C:\\UP\\GAME.ZIP|A game\n");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_FALSE(board.dir.Exists("LOGS/SYSTEM.LOG"));
  EXPECT_EQ(board.dir.Read("UP/Files.BBS"), "GAME.ZIP      A game\r\n");
}

// The door has read C:\BIMODEM before the transfer; the transfer program then starts its text
// log there in its own letter case. The door must append to that file, not start a second one.
TEST_F(BooksRun, ATextLogTheTransferStartedInItsOwnCaseIsAppendedTo) {
  // The zero-byte entry makes the simulator create the log in lower case while the door is already
  // running.
  ProcessResult r =
      Run("file|C:\\BIMODEM\\bimodem.log|0\n"
          "file|C:\\UP\\GAME.ZIP|1024\n"
          "record|R| |15|4|1991|13|5|9|C:\\UP\\GAME.ZIP|A game\n");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::vector<std::string> logs;
  // The directory is listed to get the names as stored. A second log in the other case would give
  // two entries and fail the comparison.
  for (const auto& e : std::filesystem::directory_iterator(board.dir.path() / "BIMODEM")) {
    std::string name = e.path().filename();
    if (name == "bimodem.log" || name == "BIMODEM.LOG") logs.push_back(name);
  }
  EXPECT_EQ(logs, std::vector<std::string>{"bimodem.log"});
  EXPECT_EQ(board.dir.Read("BIMODEM/bimodem.log"),
            "15-Apr-91 13:05:09 C:\\UP\\GAME.ZIP - JOHN DOE  - BiModem\r\n");
}

}  // namespace
}  // namespace tarvik::test
