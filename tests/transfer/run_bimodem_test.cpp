// The transfer launch as a step: the checks before the start, the screen, and what each way
// the transfer program ends makes of the run. The transfer program is the real simulator.
#include "transfer/run_bimodem.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "run/run_state.h"
#include "support/bbs_fixture.h"
#include "support/recording_console.h"
#include "support/step_outcome.h"

namespace tarvik::test {
namespace {

class RunBimodemTest : public ::testing::Test {
 protected:
  // g_run is global and outlives each test, so it is rebuilt here before the fields the step reads
  // are set. The body runs after all members are built, so the board and the working directory are
  // already in place.
  RunBimodemTest() {
    g_run = RunState{};
    g_run.BiModemProgram = "C:\\BIMODEM\\BIMODEM.EXE";
    g_run.BiModemConfigFile = "C:\\BIMODEM\\BIMODEM.CFG";
    g_run.TransferLogFile = "T$R$V$K.TMP";
    board.caller.today_download_kb = 200;
    LoadCaller();
  }
  // Copies the exit record made from board.caller over the one in g_run. A test that changes
  // board.caller must call this again, or the step still sees the old caller.
  void LoadCaller() {
    std::string bytes = MakeExitInfo(board.caller);
    std::copy(bytes.begin(), bytes.end(), g_run.Caller.bytes().begin());
  }
  StepOutcome Launch(const std::string& scenario) {
    board.WriteScenario(scenario);
    return RunStep(RunBimodem);
  }
  // Takes the row as a user counts it, from 1; the recorded screen counts from 0.
  std::string Screen(int row) const { return console.screen.RowText(row - 1); }

  // The board must stay first: the members below take their paths from it, and being destroyed in
  // reverse order they go before its directory does.
  BbsFixture board;
  RecordingConsole console;
  ScopedChdir cwd{board.dir.path()};
  ScopedEnv drive{"TARVIK_DRIVE_C", board.dir.str()};
  ScopedEnv scenario{"TARVIK_SIM_SCENARIO", board.Host("SCENARIO.TXT")};
  ScopedEnv args{"TARVIK_SIM_ARGS", board.Host("sim-args.txt")};
};

TEST_F(RunBimodemTest, LaunchesWithTheCommandLineAndShowsIt) {
  EXPECT_TRUE(Launch("exit|0\n").returned()) << console.written;
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(RunBimodem)");
  EXPECT_EQ(g_run.BaudText, "2400");
  EXPECT_EQ(g_run.MinutesText, "45");
  EXPECT_EQ(g_run.AllowanceText, "300000");
  // The program gets two words the screen line leaves out: the switch made of a slash and the byte
  // 0x10, and the log name after it. The explicit length 2 matches those two bytes.
  EXPECT_EQ(board.SimulatorArgs(),
            (std::vector<std::string>{"/C", "C:\\BIMODEM\\BIMODEM.CFG", std::string("/\x10", 2),
                                      "T$R$V$K.TMP", "/B", "2400", "/S", "300000", "/T", "45",
                                      "/E0", "/F"}));
  // 81 characters: the line wraps onto row 2 before the caller's name goes to row 25.
  std::string line =
      "\xFE C:\\BIMODEM\\BIMODEM.EXE /C C:\\BIMODEM\\BIMODEM.CFG /B 2400 /S 300000 /T 45 "
      "/E0 /F";
  EXPECT_TRUE(console.written.ends_with(line + "Current Caller: JOHN DOE")) << console.written;
  EXPECT_EQ(Screen(1) + Screen(2), line);
  EXPECT_EQ(Screen(25), "Current Caller: JOHN DOE");
}

TEST_F(RunBimodemTest, MissingProgramStopsBeforeTheDoorInformationIsRead) {
  std::filesystem::remove(board.Host("BIMODEM/BIMODEM.EXE"));
  std::filesystem::remove(board.Host("DorInfo1.Def"));  // would stop the run with its own text
  StepOutcome out = Launch("exit|0\n");
  // Both files are gone, so the single message shows which check comes first. With no argument
  // file, the simulator was never started.
  EXPECT_TRUE(out.stopped());
  EXPECT_EQ(console.written, "C:\\BIMODEM\\BIMODEM.EXE NOT found!\r\n");
  EXPECT_FALSE(board.dir.Exists("sim-args.txt"));
}

TEST_F(RunBimodemTest, ExitCodesBelowOneHundredLetTheRunGoOn) {
  // 99 is the last code that lets the run go on; 100, in the failure cases below, already stops
  // it.
  for (const char* scenario : {"exit|0\n", "exit|99\n"}) {
    EXPECT_TRUE(Launch(scenario).returned()) << scenario;
  }
}

// Killed, it has no exit code; what its log records is booked all the same, and said so.
TEST_F(RunBimodemTest, ProgramKilledBySignalLetsTheRunGoOn) {
  for (const char* scenario : {"kill|9\n", "exit|0\nkill|15\n"}) {
    // The console gathers the output of all launches in a test, so it is cleared before each one
    // whose ending is compared.
    console.written.clear();
    EXPECT_TRUE(Launch(scenario).returned()) << scenario;
    // The second scenario gives an exit code and then a signal; the signal wins, so 15 is expected
    // there and 9 in the first.
    std::string signo = scenario[0] == 'k' ? "9" : "15";
    EXPECT_TRUE(console.written.ends_with("JOHN DOETransfer program killed by signal " + signo +
                                          ": booking what its log records.\r\n"))
        << console.written;
  }
}

TEST_F(RunBimodemTest, FailedTransfersStopTheRunWithTheirMessage) {
  struct Case {
    const char* scenario;
    const char* message;  // "" for none
  } cases[] = {
      {"exit|100\n", "Loss of Carrier!"},
      {"exit|101\n", "Remote is altered version of Bimodem!"},
      {"exit|102\n", "CTS was initially OFF!"},
      {"exit|103\n", "Can NOT Establish Connection!"},
      {"exit|104\n", ""},
      {"exit|150\n", ""},
      {"exit|255\n", ""},
  };
  // Codes 100 to 103 each have a text. The others stop the run just the same but print nothing, so
  // the output must end right at the caller's name.
  for (const Case& c : cases) {
    console.written.clear();
    StepOutcome out = Launch(c.scenario);
    EXPECT_TRUE(out.stopped()) << c.scenario;
    std::string tail = "Current Caller: JOHN DOE";
    if (*c.message) tail += std::string(c.message) + "\r\n";
    EXPECT_TRUE(console.written.ends_with(tail)) << c.scenario << console.written;
  }
}

TEST_F(RunBimodemTest, ProgramThatCannotBeStartedShowsTheDosError) {
  std::string exe = board.Host("BIMODEM/BIMODEM.EXE");
  std::filesystem::remove(exe);
  board.dir.Write("BIMODEM/BIMODEM.EXE", "not a program");
  // Without an execute bit the start is refused, shown as error 5. With the bit set further down,
  // the same bytes may be run but are no program, shown as error 11. In both cases the program was
  // found, so the screen line comes first.
  chmod(exe.c_str(), 0644);
  EXPECT_TRUE(Launch("exit|0\n").stopped());
  EXPECT_TRUE(console.written.ends_with("JOHN DOEDOS Error #5\r\n")) << console.written;

  chmod(exe.c_str(), 0755);
  console.written.clear();
  EXPECT_TRUE(Launch("exit|0\n").stopped());
  EXPECT_TRUE(console.written.ends_with("JOHN DOEDOS Error #11\r\n")) << console.written;
}

TEST_F(RunBimodemTest, FastLineAndUsedUpAllowance) {
  // A line speed of 19200 is passed on as 9600. At 200 KB downloaded today the allowance was
  // 300000; at 500 KB it is used up, and the program is given 10 rather than 0.
  board.caller.baud = 19200;
  board.caller.today_download_kb = 500;
  LoadCaller();
  board.dir.Write("DorInfo1.Def", MakeDorInfo(" 12 "));
  EXPECT_TRUE(Launch("exit|0\n").returned());
  std::vector<std::string> a = board.SimulatorArgs();
  // The indexes below need all twelve words, so a wrong count ends the test here.
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a[5], "9600");
  EXPECT_EQ(a[7], "10");
  EXPECT_EQ(a[9], "12");  // the line's spaces separate words for the program
  // The screen keeps the blanks of the time text as they stand in the door file, so " 12 " shows
  // with two blanks on each side.
  EXPECT_NE(Screen(1).find("/S 10 /T  12  /E0"), std::string::npos) << Screen(1);
}

}  // namespace
}  // namespace tarvik::test
