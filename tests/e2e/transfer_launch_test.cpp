// The door run as the board starts it, with the transfer simulator standing where the
// transfer program stands: the command line it gets, and what each way it ends makes of
// the run.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/bbs_fixture.h"

namespace tarvik::test {
namespace {

// One good upload, so that a run that wrongly went on would book it.
const std::string kUpload =
    "file|C:\\UP\\GAME.ZIP|2048\n"
    "record|R| |15|4|1991|13|5|9|C:\\UP\\GAME.ZIP|A game\n";

const char* const kMessages[] = {"Loss of Carrier!", "Remote is altered version of Bimodem!",
                                 "CTS was initially OFF!", "Can NOT Establish Connection!"};

class TransferLaunch : public ::testing::Test {
 protected:
  TransferLaunch() {
    board.caller.today_download_kb = 200;
    board.WriteBoardFiles();
    exit_info = board.dir.Read("ExitInfo.BBS");
  }
  ProcessResult Run(const std::string& scenario) {
    board.WriteScenario(scenario);
    return board.RunDoor();
  }
  // A stop leaves the caller's record, the listings and the logs as the board had them.
  void ExpectNothingWrittenBack(const std::string& what) {
    EXPECT_EQ(board.dir.Read("ExitInfo.BBS"), exit_info) << what;
    EXPECT_FALSE(board.dir.Exists("UP/FILES.BBS")) << what;
    EXPECT_FALSE(board.dir.Exists("Errors.Dat")) << what;
    EXPECT_EQ(board.dir.Read("LOGS/SYSTEM.LOG"), "") << what;
  }
  static bool Has(const ProcessResult& r, const std::string& text) {
    return r.output.find(text) != std::string::npos;
  }

  BbsFixture board;
  std::string exit_info;
};

TEST_F(TransferLaunch, TransferProgramGetsTheCommandLine) {
  ProcessResult r = Run("exit|150\n");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(board.SimulatorArgs(),
            (std::vector<std::string>{"/C", "C:\\BIMODEM\\BIMODEM.CFG", std::string("/\x10", 2),
                                      "T$R$V$K.TMP", "/B", "2400", "/S", "300000", "/T", "45",
                                      "/E0", "/F"}));
  // The local screen shows the command whole (its 81 characters wrap), the 0xFE square
  // drawn as its glyph, then the caller on the bottom row.
  ProcessResult joined;
  for (char c : r.output) {
    if (c != '\n') joined.output += c;
  }
  EXPECT_TRUE(Has(joined,
                  "\xE2\x96\xA0 C:\\BIMODEM\\BIMODEM.EXE /C C:\\BIMODEM\\BIMODEM.CFG /B 2400 "
                  "/S 300000 /T 45 /E0 /FCurrent Caller: JOHN DOE"))
      << r.output;
}

TEST_F(TransferLaunch, CodesBelowOneHundredGoOnToTheBookkeeping) {
  for (const char* code : {"0", "99"}) {
    board.WriteBoardFiles();
    ProcessResult r = Run(kUpload + "exit|" + code + "\n");
    EXPECT_EQ(r.exit_code, 0) << code << r.output;
    EXPECT_FALSE(board.dir.Exists("T$R$V$K.TMP")) << code;         // read and deleted
    EXPECT_NE(board.dir.Read("ExitInfo.BBS"), exit_info) << code;  // the upload was booked
    EXPECT_FALSE(board.dir.Exists("Errors.Dat")) << code << r.output;
  }
}

TEST_F(TransferLaunch, FailedTransfersEndTheRunWithTheirMessage) {
  for (int code = 100; code <= 103; ++code) {
    ProcessResult r = Run(kUpload + "exit|" + std::to_string(code) + "\n");
    EXPECT_EQ(r.exit_code, 0) << code << r.output;
    EXPECT_TRUE(Has(r, kMessages[code - 100])) << code << r.output;
    EXPECT_TRUE(board.dir.Exists("T$R$V$K.TMP")) << code;  // left where the program put it
    ExpectNothingWrittenBack(std::to_string(code));
  }
}

TEST_F(TransferLaunch, HighCodesEndTheRunSilently) {
  for (const char* ending : {"exit|104\n", "exit|150\n"}) {
    ProcessResult r = Run(kUpload + ending);
    EXPECT_EQ(r.exit_code, 0) << ending << r.output;
    for (const char* message : kMessages) EXPECT_FALSE(Has(r, message)) << ending << r.output;
    EXPECT_FALSE(Has(r, "DOS Error")) << ending << r.output;
    ExpectNothingWrittenBack(ending);
  }
}

// A program killed by a signal has no exit code, but what its log says it did was done: the
// files lie on the board and reached the caller, so they are booked as after a code below 100.
TEST_F(TransferLaunch, ProgramKilledBySignalIsBookedAndSaysSo) {
  for (int signo : {9, 15, 11}) {
    board.WriteBoardFiles();
    std::filesystem::remove(board.Host("UP/Files.BBS"));
    ProcessResult r = Run(kUpload + "kill|" + std::to_string(signo) + "\n");
    EXPECT_EQ(r.exit_code, 0) << signo << r.output;
    EXPECT_TRUE(Has(r, "Transfer program killed by signal " + std::to_string(signo) +
                           ": booking what its log records."))
        << r.output;
    EXPECT_FALSE(board.dir.Exists("T$R$V$K.TMP")) << signo;  // read and deleted
    EXPECT_EQ(board.dir.Read("UP/Files.BBS"), "GAME.ZIP      A game\r\n") << signo;
    EXPECT_EQ(static_cast<uint8_t>(board.dir.Read("ExitInfo.BBS")[377]), 1) << signo;
    EXPECT_NE(board.dir.Read("LOGS/SYSTEM.LOG").find("Upload [Bimodem] C:\\UP\\GAME.ZIP"),
              std::string::npos)
        << signo;
    EXPECT_FALSE(board.dir.Exists("Errors.Dat")) << signo << r.output;
  }
}

TEST_F(TransferLaunch, MissingProgramIsFoundMissingBeforeTheDoorInformation) {
  std::filesystem::remove(board.Host("BIMODEM/BIMODEM.EXE"));
  std::filesystem::remove(board.Host("DorInfo1.Def"));
  ProcessResult r = Run(kUpload);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(Has(r, "C:\\BIMODEM\\BIMODEM.EXE NOT found!")) << r.output;
  EXPECT_FALSE(Has(r, "DorInfo1.Def")) << r.output;
  EXPECT_FALSE(Has(r, "Dorinfo1.Def")) << r.output;
  EXPECT_FALSE(board.dir.Exists("sim-args.txt"));
  ExpectNothingWrittenBack("missing program");
}

TEST_F(TransferLaunch, ProgramThatCannotBeStartedShowsTheDosError) {
  std::string exe = board.Host("BIMODEM/BIMODEM.EXE");
  std::filesystem::remove(exe);
  board.dir.Write("BIMODEM/BIMODEM.EXE", "MZ not really a program");
  chmod(exe.c_str(), 0644);
  ProcessResult r = Run(kUpload);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(Has(r, "DOS Error #5")) << r.output;
  ExpectNothingWrittenBack("not executable");
}

}  // namespace
}  // namespace tarvik::test
