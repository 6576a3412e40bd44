// The door on a real terminal, the board machine's screen: whichever way the run ends, the
// terminal is left in the modes it was found in, with the cursor shown.
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform/files/file_fault.h"
#include "support/bbs_fixture.h"
#include "support/caller_line.h"
#include "support/console_terminal.h"

namespace tarvik::test {
namespace {

const char* kDescribedUpload =
    "record|R| |15|4|1991|13|5|20|C:\\UP\\HAS.ZIP|Came with one\n"
    "file|C:\\UP\\HAS.ZIP|100\n"
    "exit|0\n";

// An upload without a description: the door ends up waiting for the caller's Enter.
const char* kUndescribedUpload =
    "record|R| |15|4|1991|13|5|9|C:\\UP\\FOO.ZIP|\n"
    "file|C:\\UP\\FOO.ZIP|1536\n"
    "exit|0\n";

constexpr const char* kShowCursor = "\x1b[?25h";

class TerminalRestore : public ::testing::Test {
 protected:
  TerminalRunOptions Options() {
    TerminalRunOptions o;
    o.cwd = board.dir.str();
    o.env["TARVIK_DRIVE_C"] = board.dir.str();
    o.env["TARVIK_SIM_SCENARIO"] = board.dir / "SCENARIO.TXT";
    o.env["TARVIK_SIM_ARGS"] = std::nullopt;
    o.env["TARVIK_CONSOLE"] = std::nullopt;
    o.env["TARVIK_FOSSIL_COM1"] = std::nullopt;
    o.env["LOCAL"] = std::nullopt;
    return o;
  }

  TerminalRun Run(const TerminalRunOptions& o, const std::function<void(int)>& during = {}) {
    before = terminal.Modes();
    TerminalRun r = RunOnTerminal(terminal, {TarvikBinary()}, o, during);
    after = terminal.Modes();
    return r;
  }

  // Runs until the door waits for the caller at the description prompt, then lets `act`
  // end it. The modes seen while it waits are kept in `during_wait`.
  TerminalRun RunUntilPrompt(const std::function<void(int pid)>& act) {
    board.WriteScenario(kUndescribedUpload);
    CallerLine line(CallerLine::kSocketPair);
    TerminalRunOptions o = Options();
    o.inherit = {{5, line.door_fd()}};
    o.env["TARVIK_FOSSIL_COM1"] = "5";
    TerminalRun r = Run(o, [&](int pid) {
      ASSERT_TRUE(line.ReadUntil("Continue: ", std::chrono::seconds(30))) << terminal.drawn();
      during_wait = terminal.Modes();
      act(pid);
    });
    line.HangUp();
    return r;
  }

  void ExpectGivenBack() {
    EXPECT_TRUE(SameModes(before, after))
        << std::hex << "lflag " << before.c_lflag << " -> " << after.c_lflag << ", iflag "
        << before.c_iflag << " -> " << after.c_iflag;
    EXPECT_NE(terminal.drawn().rfind(kShowCursor), std::string::npos) << terminal.drawn();
  }

  BbsFixture board;
  ConsoleTerminal terminal;
  termios before{}, after{}, during_wait{};
};

TEST_F(TerminalRestore, NormalEnd) {
  board.WriteScenario(kDescribedUpload);
  TerminalRun r = Run(Options());
  EXPECT_EQ(r.exit_code, 0) << terminal.drawn();
  EXPECT_NE(terminal.drawn().find("JOHN DOE - Uploaded 1 Files"), std::string::npos)
      << terminal.drawn();
  ExpectGivenBack();
}

TEST_F(TerminalRestore, PlannedStop) {
  TerminalRunOptions o = Options();
  o.env["LOCAL"] = "Y";
  TerminalRun r = Run(o);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(terminal.drawn().find("Operating Locally.  Returning to Board!"), std::string::npos);
  ExpectGivenBack();
}

TEST_F(TerminalRestore, RunTimeFailure) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  board.WriteScenario(kDescribedUpload);
  TerminalRunOptions o = Options();
  o.env["TARVIK_FAIL_WRITE"] = "PATHS.LST";
  TerminalRun r = Run(o);
  EXPECT_EQ(r.exit_code, 101) << terminal.drawn();
  EXPECT_TRUE(board.dir.Exists("Errors.Dat"));
  ExpectGivenBack();
}

TEST_F(TerminalRestore, CtrlBreakWhileWaitingForTheCaller) {
  TerminalRun r = RunUntilPrompt([&](int) { terminal.Type("\x03"); });
  EXPECT_EQ(r.exit_code, 255) << terminal.drawn();
  // While it waited, the keyboard was the door's: no line editing, no echo, ^C a signal.
  EXPECT_EQ(during_wait.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(during_wait.c_lflag & ISIG, 0u);
  EXPECT_NE(terminal.drawn().find("^C"), std::string::npos) << terminal.drawn();
  EXPECT_FALSE(board.dir.Exists("Errors.Dat"));
  ExpectGivenBack();
}

TEST_F(TerminalRestore, TerminationSignalsWhileWaitingForTheCaller) {
  for (int signo : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signo);
    TerminalRun r = RunUntilPrompt([&](int pid) { kill(pid, signo); });
    // The parent sees the death by the signal, after the exit procedures have run.
    EXPECT_EQ(r.signal, signo) << terminal.drawn();
    EXPECT_EQ(terminal.drawn().find("^C"), std::string::npos);
    ExpectGivenBack();
  }
}

}  // namespace
}  // namespace tarvik::test
