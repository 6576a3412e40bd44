// A SIGTERM or SIGHUP that reaches the door while the transfer program runs: the door passes it
// to the program's process group, kills what is left of it a few seconds later, books what the
// program's transfer log says was done, and ends by the signal whatever the program's end.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "board/listing_line.h"
#include "support/bbs_fixture.h"
#include "support/run_process.h"

namespace tarvik::test {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

// Until the simulator has written its transfer log (it then waits for its delay).
bool WaitForLog(const BbsFixture& board) {
  auto until = steady_clock::now() + seconds(20);
  while (board.dir.Read("T$R$V$K.TMP").size() < 236) {
    if (steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(StopDuringTransfer, TheSignalIsPassedOnWhatWasDoneIsBookedAndTheDoorEndsByIt) {
  struct Case {
    const char* name;
    const char* answer;  // the simulator's scenario line for a stop signal
    int signo;
    bool killed;  // the door has to kill it
  };
  const std::vector<Case> cases = {
      {"dies of it", "", SIGTERM, false},
      {"ends with 104", "onstop|104\n", SIGHUP, false},
      {"ends with 0", "onstop|0\n", SIGTERM, false},
      {"ignores it", "onstop|ignore\n", SIGTERM, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BbsFixture board;
    board.WriteScenario(std::string(c.answer) +
                        "file|C:\\UP\\GAME.ZIP|100\n"
                        "record|R| |15|4|1991|13|5|9|C:\\UP\\GAME.ZIP|A game\n"
                        "delay|60\n");
    StartedProcess door = board.StartDoor();
    ASSERT_TRUE(WaitForLog(board));
    auto sent = steady_clock::now();
    kill(door.pid, c.signo);
    ProcessResult r = FinishProcess(door, 40);
    auto took = steady_clock::now() - sent;
    EXPECT_EQ(r.signal, c.signo) << r.output;
    EXPECT_LT(took, seconds(c.killed ? 12 : 4));
    if (c.killed) {
      EXPECT_GE(took, seconds(4));
    }
    EXPECT_EQ(board.dir.Read("UP/Files.BBS"), "GAME.ZIP      A game\r\n") << r.output;
    EXPECT_EQ(CallerRecordOf(board.dir.Read("ExitInfo.BBS")).TotalUploadFiles(), 1);
    EXPECT_FALSE(board.dir.Exists("T$R$V$K.TMP"));
  }
}

// tarvik-zmodem at its menu after an upload, the caller's real sz on the other end: the door
// passes the signal on, the session ends, and the upload it recorded is booked.
TEST(StopDuringTransfer, TarvikZmodemEndsItsSessionAndTheDoorBooksIt) {
  BbsFixture board;
  std::filesystem::path exe = board.dir.path() / "BIMODEM" / "BIMODEM.EXE";
  std::filesystem::remove(exe);
  std::filesystem::create_symlink(std::string(TARVIK_BUILD_DIR) + "/tarvik-zmodem", exe);
  TempDir caller;
  caller.Write("upload.bin", std::string(5000, 'u'));
  caller.Write("script.txt",
               "wait Your choice: \n"
               "send u\n"
               "wait upload now.\n"
               "sz " +
                   (caller / "upload.bin") +
                   "\n"
                   "wait Your choice: \n"
                   "signal 15\n");
  ProcessOptions options = board.CallerOptions(60);
  auto start = steady_clock::now();
  ProcessResult r = RunProcess({std::string(TARVIK_BUILD_DIR) + "/tarvik-zcaller",
                                caller / "script.txt", "--", TarvikBinary()},
                               options);
  EXPECT_EQ(r.exit_code, 128 + SIGTERM) << r.output;
  EXPECT_LT(steady_clock::now() - start, seconds(30)) << "the menu waited for its idle time";
  EXPECT_EQ(board.dir.Read("UP/UPLOAD.BIN"), std::string(5000, 'u'));
  EXPECT_EQ(CallerRecordOf(board.dir.Read("ExitInfo.BBS")).TotalUploadFiles(), 1);
  EXPECT_NE(board.dir.Read("LOGS/SYSTEM.LOG").find("Upload [Bimodem] C:\\UP\\UPLOAD.BIN"),
            std::string::npos);
  EXPECT_EQ(r.output.find("Press [Enter]"), std::string::npos) << "asked for descriptions";
  EXPECT_EQ(board.dir.Read("UP/Files.BBS"), ListingLine("UPLOAD.BIN", "") + "\r\n") << "left unlisted";
}

}  // namespace
}  // namespace tarvik::test
