// Running another program: how a command becomes a path and arguments, the hook's calls in
// their order, the terminal hand-over, and the start error and exit code read back.
#include "util/run_program.h"

#include <signal.h>

#include <gtest/gtest.h>

#include "platform/os/signals.h"

#include "support/recording_console.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(BuildProgramCommand, DirectFormSplitsAtTheFirstSpace) {
  struct Case {
    const char* command;
    const char* path;
    const char* tail;
    std::vector<std::string> args;
  } cases[] = {
      {"C:\\TOOLS\\PROG.EXE /X 1", "C:\\TOOLS\\PROG.EXE", " /X 1", {"/X", "1"}},
      {"C:\\TOOLS\\PROG.EXE  /X  1", "C:\\TOOLS\\PROG.EXE", "  /X  1", {"/X", "1"}},
      {"C:\\TOOLS\\PROG.EXE", "C:\\TOOLS\\PROG.EXE", "", {}},
      {"PROG.EXE ", "PROG.EXE", " ", {}},
      {"P /\x10 LOG", "P", " /\x10 LOG", {"/\x10", "LOG"}},        // control bytes pass as they are
      {"P a;rm -rf *", "P", " a;rm -rf *", {"a;rm", "-rf", "*"}},  // no shell to interpret
  };
  for (const Case& c : cases) {
    ProgramCommand cmd = BuildProgramCommand(c.command);
    EXPECT_EQ(cmd.path, c.path) << c.command;
    EXPECT_EQ(cmd.tail, c.tail) << c.command;
    EXPECT_EQ(cmd.args, c.args) << c.command;
  }
}

TEST(BuildProgramCommand, LoaderLimitsCutPathAndTail) {
  std::string long_path = "C:\\" + std::string(100, 'P');
  ProgramCommand cmd = BuildProgramCommand(long_path + " " + std::string(140, 'a'));
  EXPECT_EQ(cmd.path, long_path.substr(0, 79));
  EXPECT_EQ(cmd.tail, " " + std::string(125, 'a'));
  EXPECT_EQ(cmd.args, std::vector<std::string>{std::string(125, 'a')});
}

// Records the hook's calls and the console hand-over in one sequence.
class HandOverConsole : public test::RecordingConsole {
 public:
  void Suspend() override { events.push_back("suspend"); }
  void Resume() override { events.push_back("resume"); }
  std::vector<std::string> events;
};

class RunProgramTest : public ::testing::Test {
 protected:
  RunHook Hook() {
    return [this](uint8_t action) { console.events.push_back(std::to_string(action)); };
  }
  void UseScenario(const std::string& text) {
    dir.Write("scenario", text);
    scenario_env.emplace("TARVIK_SIM_SCENARIO", dir / "scenario");
  }

  HandOverConsole console;
  TempDir dir;
  ScopedEnv drive{"TARVIK_DRIVE_C", dir.str()};
  std::optional<ScopedEnv> scenario_env;
};

TEST_F(RunProgramTest, ProgramThatRunsGivesResultZeroAndItsExitCode) {
  UseScenario("exit|5\n");
  EXPECT_EQ(RunProgram(test::SimulatorBinary() + " /A", Hook()), 0);
  EXPECT_EQ(DosErrorStatus(), 0);
  EXPECT_EQ(LastProgramExit().code, 5);
  EXPECT_FALSE(LastProgramExit().by_signal);
  EXPECT_EQ(console.events, (std::vector<std::string>{"0", "suspend", "resume", "2", "3"}));
}

// Each form of command, run for real: what the program got and the hook's calls around it.
TEST_F(RunProgramTest, EachFormOfCommandRunsWithItsHookCalls) {
  ScopedEnv args("TARVIK_SIM_ARGS", dir / "args");
  UseScenario("");
  const std::vector<std::string> ran = {"0", "suspend", "resume", "2", "3"};
  struct Case {
    std::string command;
    std::string args;
    std::vector<std::string> events;
  } cases[] = {
      {test::SimulatorBinary() + "  /X  1", "/X\n1\n", ran},
      {test::SimulatorBinary(), "", ran},
  };
  for (const Case& c : cases) {
    console.events.clear();
    std::filesystem::remove(dir / "args");
    EXPECT_EQ(RunProgram(c.command, Hook()), 0) << c.command;
    EXPECT_EQ(test::ReadHostFile(dir / "args"), c.args) << c.command;
    EXPECT_EQ(console.events, c.events) << c.command;
  }
}

// An interrupt key pressed while the child runs is the child's: the door neither acts on
// it nor keeps it for later.
TEST_F(RunProgramTest, InterruptDuringTheChildIsNotKept) {
  sigset_t old_mask;
  sigprocmask(SIG_SETMASK, nullptr, &old_mask);
  struct sigaction old[4];
  const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
  for (int i = 0; i < 4; ++i) sigaction(kSignals[i], nullptr, &old[i]);
  InstallRunSignals();

  // Tabs are not word separators for the command, so the script reaches the shell whole.
  EXPECT_EQ(RunProgram("/bin/sh -c kill\t-INT\t$PPID", NullRunHook), 0);
  EXPECT_EQ(LastProgramExit().code, 0);
  EXPECT_FALSE(TakeInterrupt());

  for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &old[i], nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
}

TEST_F(RunProgramTest, ProgramKilledBySignalHasNoExitCode) {
  UseScenario("kill|9\n");
  EXPECT_EQ(RunProgram(test::SimulatorBinary(), Hook()), 0);
  EXPECT_TRUE(LastProgramExit().by_signal);
}

TEST_F(RunProgramTest, MissingProgramGivesTheLoaderError) {
  EXPECT_EQ(RunProgram("C:\\NOWHERE.EXE /A", Hook()), 2);
  EXPECT_EQ(DosErrorStatus(), 2);
  EXPECT_EQ(console.events, (std::vector<std::string>{"0", "suspend", "resume", "2", "3"}));
  EXPECT_EQ(RunProgram("Q:\\PROG.EXE", Hook()), 3);  // a drive with no directory
}

TEST_F(RunProgramTest, DosPathIsResolvedThroughTheNamespace) {
  std::filesystem::create_directories(dir.path() / "bin");
  std::filesystem::create_symlink(test::SimulatorBinary(), dir.path() / "bin" / "sim");
  UseScenario("exit|7\n");
  EXPECT_EQ(RunProgram("c:\\BIN\\SIM", NullRunHook), 0);
  EXPECT_EQ(LastProgramExit().code, 7);
}

}  // namespace
}  // namespace tarvik
