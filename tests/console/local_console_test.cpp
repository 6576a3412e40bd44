// The console of a real run on a real pseudo-terminal: what it draws, the keys it reads,
// its wait, Ctrl-Break, and the modes it gives back.
#include "console/local_console.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "console/console.h"
#include "run/exit_chain.h"
#include "support/console_terminal.h"
#include "support/step_outcome.h"
#include "support/temp_dir.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using test::ConsoleTerminal;
using test::RunStep;
using test::ScopedEnv;

class LocalConsoleOnTerminal : public ::testing::Test {
 protected:
  LocalConsoleOnTerminal() : target_("TARVIK_CONSOLE", terminal.device()) {
    found = terminal.Modes();
    ConsoleInit();
  }
  ~LocalConsoleOnTerminal() override { EndRun(); }

  void EndRun() {
    RunEnding ending;
    RunExitProcedures(ending);
  }

  // Reads keys the way the door does: only once one is there.
  std::string ReadKeys(std::size_t n) {
    std::string keys;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (keys.size() < n && std::chrono::steady_clock::now() < deadline) {
      if (ConsoleKeyPressed()) {
        keys += ConsoleReadKey();
      } else {
        std::this_thread::sleep_for(5ms);
      }
    }
    return keys;
  }

  ConsoleTerminal terminal{80, 25};
  termios found{};

 private:
  ScopedEnv target_;
};

TEST_F(LocalConsoleOnTerminal, DrawsTheModelWithGlyphsAtItsPlaces) {
  ConsoleClear();
  ConsoleGotoXY(1, 25);
  ConsoleWrite("\xFE Caller");
  ASSERT_TRUE(terminal.ReadUntil("\x1b[25;1H\xE2\x96\xA0 Caller")) << terminal.drawn();
}

TEST_F(LocalConsoleOnTerminal, ExtendedKeysGiveZeroThenTheScanCode) {
  terminal.Type("a\x1b[A\x1bOP\x1b[6~\x1b[1;5D\x7f\r\xc3\xa9");
  EXPECT_EQ(ReadKeys(12), std::string("a\0\x48\0\x3b\0\x51\0\x4b\x08\r\x82", 12));
  EXPECT_FALSE(ConsoleKeyPressed());
}

TEST_F(LocalConsoleOnTerminal, EscapeAloneIsTheEscKey) {
  terminal.Type("\x1b");
  EXPECT_EQ(ConsoleReadKey(), '\x1b');
}

TEST_F(LocalConsoleOnTerminal, KeyboardIsTakenWhileRunningAndGivenBackAtTheEnd) {
  termios during = terminal.Modes();
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
  // Not this process's controlling terminal: its interrupt key comes as a byte, not a signal.
  EXPECT_EQ(during.c_lflag & ISIG, 0u);
  ConsoleWrite("text");
  EndRun();
  EXPECT_TRUE(test::SameModes(terminal.Modes(), found));
  ASSERT_TRUE(terminal.ReadUntil("\x1b[?25h"));
}

TEST_F(LocalConsoleOnTerminal, DelaySleepsWithoutReadingTheKeyboard) {
  auto start = std::chrono::steady_clock::now();
  ConsoleDelay(0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);

  terminal.Type("k");
  std::clock_t cpu = std::clock();
  start = std::chrono::steady_clock::now();
  ConsoleDelay(300);
  auto slept = std::chrono::steady_clock::now() - start;
  EXPECT_GE(slept, 300ms);
  EXPECT_LT(slept, 1000ms);
  EXPECT_LT(static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC, 0.1) << "it spun";
  EXPECT_EQ(ReadKeys(1), "k");
}

TEST_F(LocalConsoleOnTerminal, CtrlBreakIsActedOnAtTheNextWrite) {
  raise(SIGINT);  // held until the console looks
  auto outcome = RunStep([] { ConsoleWrite("working"); });
  EXPECT_EQ(outcome.kind, test::StepOutcome::kBreak);
  ASSERT_TRUE(terminal.ReadUntil("working")) << terminal.drawn();
  ASSERT_TRUE(terminal.ReadUntil("^C", 2s)) << terminal.drawn();
}

// The console on a terminal of its own (TARVIK_CONSOLE): the interrupt key typed there signals
// nobody in this process, yet it is Ctrl-Break, also with a key typed right after it.
TEST_F(LocalConsoleOnTerminal, InterruptKeyTypedOnAnotherTerminalIsCtrlBreak) {
  terminal.Type("\x03x");
  EXPECT_EQ(RunStep([] { ConsoleReadKey(); }).kind, test::StepOutcome::kBreak);
  ASSERT_TRUE(terminal.ReadUntil("^C", 2s)) << terminal.drawn();
}

TEST_F(LocalConsoleOnTerminal, CtrlBreakDuringADelayWaitsForTheWrite) {
  std::thread presser([] {
    std::this_thread::sleep_for(50ms);
    kill(getpid(), SIGINT);
  });
  auto start = std::chrono::steady_clock::now();
  auto delay = RunStep([] { ConsoleDelay(300); });
  presser.join();
  EXPECT_TRUE(delay.returned());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_EQ(RunStep([] { ConsoleWrite("x"); }).kind, test::StepOutcome::kBreak);
}

TEST_F(LocalConsoleOnTerminal, CtrlBreakWhileTheDoorPollsTheKeyboard) {
  raise(SIGINT);
  EXPECT_EQ(RunStep([] { ConsoleKeyPressed(); }).kind, test::StepOutcome::kBreak);
  // The run is ending: the exit procedures' own output is not cut short again.
  raise(SIGINT);
  EXPECT_TRUE(RunStep([] { ConsoleWrite("closing"); }).returned());
}

TEST(LocalConsoleTargets, PlainFileGetsLinesAndThereIsNoKeyboard) {
  test::TempDir dir;
  ScopedEnv target("TARVIK_CONSOLE", dir / "screen.log");
  ConsoleInit();
  ConsoleClear();
  ConsoleGotoXY(1, 1);
  ConsoleWrite("Reading Tarvik.Cfg    ");
  ConsoleGotoXY(1, 1);
  ConsoleWriteLine("Reading BiModem.Cfg");
  EXPECT_EQ(TheConsole().InputHandle(), -1);
  EXPECT_FALSE(ConsoleKeyPressed());
  RunEnding ending;
  RunExitProcedures(ending);
  EXPECT_EQ(dir.Read("screen.log"), "Reading Tarvik.Cfg\nReading BiModem.Cfg\n");
}

}  // namespace
}  // namespace tarvik
