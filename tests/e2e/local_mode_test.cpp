// The door run as the board starts it, for a caller in local mode, and what the local screen
// shows of a run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "support/bbs_fixture.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

constexpr const char* kLocalMessage = "Operating Locally.  Returning to Board!";

TEST(LocalMode, StopsBeforeReadingAnyFile) {
  BbsFixture board;
  ProcessOptions opts;
  opts.env["LOCAL"] = "Y";
  ProcessResult r = board.RunDoor({}, opts);
  EXPECT_EQ(r.exit_code, 0);
  // Plain lines, as a log shows them: the message alone on its line.
  EXPECT_EQ(r.output, std::string(kLocalMessage) + "\n");
  EXPECT_FALSE(board.dir.Exists("Errors.Dat"));
  EXPECT_FALSE(board.dir.Exists("BIMODEM/PATHS.LST"));
}

TEST(LocalMode, OnlyTheExactStringStops) {
  for (const char* value : {"y", "YES", "Y "}) {
    SCOPED_TRACE(value);
    TempDir empty;  // no board: the run goes on to its first file and stops there
    ProcessOptions opts;
    opts.cwd = empty.str();
    opts.env["LOCAL"] = value;
    opts.env["TARVIK_CONSOLE"] = std::nullopt;
    ProcessResult r = RunProcess({TarvikBinary()}, opts);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.output.find(kLocalMessage), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Reading Tarvik.Cfg"), std::string::npos) << r.output;
    EXPECT_FALSE(empty.Exists("Errors.Dat"));
  }
}

TEST(LocalConsoleTarget, NoneShowsNothingAndAFileGetsTheLines) {
  TempDir dir;
  ProcessOptions opts;
  opts.cwd = dir.str();
  opts.env["LOCAL"] = "Y";
  opts.env["TARVIK_CONSOLE"] = "none";
  ProcessResult r = RunProcess({TarvikBinary()}, opts);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.output, "");

  dir.Write("screen.log", "earlier run\n");
  opts.env["TARVIK_CONSOLE"] = dir / "screen.log";
  r = RunProcess({TarvikBinary()}, opts);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(dir.Read("screen.log"), "earlier run\n" + std::string(kLocalMessage) + "\n");
}

// The screen on a real terminal emulator, taller than the PC's: the caller line goes on row
// 25 as the door places it, the PC's square glyph is drawn as Unicode.
class TerminalScreen : public ::testing::Test {
 protected:
  static std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
  }

  std::string Tmux(const std::string& args) {
    return Shell("LC_ALL=C.UTF-8 tmux -u -f /dev/null -L " + socket_ + " " + args + " 2>&1");
  }

  void TearDown() override { Tmux("kill-server"); }

  std::string socket_ = "tarvik-test-" + std::to_string(getpid());
};

TEST_F(TerminalScreen, RowTwentyFiveOnATallerTerminal) {
  BbsFixture board;
  // A failed transfer stops the run with the transfer screen still showing.
  board.WriteScenario("exit|101\n");
  std::string command = "env -u TARVIK_CONSOLE -u LOCAL TARVIK_DRIVE_C=" + board.dir.str() +
                        " TARVIK_SIM_SCENARIO=" + (board.dir / "SCENARIO.TXT") + " " +
                        TarvikBinary() + "; echo exit=$?; sleep 60";
  Tmux("new-session -d -x 100 -y 30 -c " + board.dir.str() + " \"" + command + "\"");
  std::string screen;
  for (int i = 0; i < 100 && screen.find("exit=") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    screen = Tmux("capture-pane -p");
  }
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  ASSERT_GE(rows.size(), 26u) << screen;
  EXPECT_EQ(rows[0].rfind("\xE2\x96\xA0 C:\\BIMODEM\\BIMODEM.EXE /C C:\\BIMODEM\\BIMODEM.CFG", 0),
            0u)
      << screen;
  // The failure message follows at the cursor, as on the PC's screen.
  EXPECT_EQ(rows[24], "Current Caller: JOHN DOERemote is altered version of Bimodem!") << screen;
  EXPECT_NE(screen.find("exit=0"), std::string::npos) << screen;
}

}  // namespace
}  // namespace tarvik::test
