// The door run as the board starts it, for a caller in local mode, and what the local screen
// shows of a run.
#include <gtest/gtest.h>

#include "support/bbs_fixture.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "support/tmux_screen.h"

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
TEST(TerminalScreen, RowTwentyFiveOnATallerTerminal) {
  BbsFixture board;
  // A failed transfer stops the run with the transfer screen still showing.
  board.WriteScenario("exit|101\n");
  std::string command = "env -u TARVIK_CONSOLE -u LOCAL TARVIK_DRIVE_C=" + board.dir.str() +
                        " TARVIK_SIM_SCENARIO=" + (board.dir / "SCENARIO.TXT") + " " +
                        TarvikBinary() + "; echo exit=$?; sleep 60";
  TmuxScreen tmux;
  tmux.Start(command, 100, 30, board.dir.str());
  std::vector<std::string> rows = tmux.WaitFor([](const std::vector<std::string>& rows) {
    for (const std::string& row : rows) {
      if (row.find("exit=") != std::string::npos) return true;
    }
    return false;
  });
  std::string screen;
  for (const std::string& row : rows) screen += row + "\n";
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
