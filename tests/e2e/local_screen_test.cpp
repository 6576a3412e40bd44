// The local screen of whole runs on a real terminal emulator: what the transfer program is
// handed, and what the caller's side of the dialogue may do to the operator's terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/bbs_fixture.h"
#include "support/caller_line.h"
#include "support/prompt_texts.h"
#include "support/tmux_screen.h"

namespace tarvik::test {
namespace {

bool AnyRowHas(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string screen;
  for (const std::string& row : rows) screen += row + "\n";
  return screen;
}

// The door run in a shell on the terminal, the shell's prompt standing in as "exit=N".
std::string DoorCommand(const BbsFixture& board, const std::string& env = "") {
  return "env -u TARVIK_CONSOLE -u LOCAL -u TARVIK_FOSSIL_COM1 TARVIK_DRIVE_C=" + board.dir.str() +
         " TARVIK_SIM_SCENARIO=" + (board.dir / "SCENARIO.TXT") + " " + env + " " + TarvikBinary() +
         "; echo exit=$?; sleep 60";
}

TEST(LocalScreen, TheTransferProgramGetsTheScreenExactlyAsDrawn) {
  BbsFixture board;
  // The transfer program runs for a while, then fails, so the screen stays as it is.
  board.WriteScenario("delay|3\nexit|101\n");
  TmuxScreen tmux;
  tmux.Start(DoorCommand(board), 80, 25, board.dir.str());
  std::vector<std::string> rows = tmux.WaitFor([](const std::vector<std::string>& rows) {
    return rows.size() == 25 && rows[24].starts_with("Current Caller: ");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  rows = tmux.Rows();
  ASSERT_EQ(rows.size(), 25u) << Joined(rows);
  // No line end was sent: the command line keeps row 1, the caller row 25, and the cursor
  // waits after the caller's name.
  EXPECT_EQ(rows[0].rfind("\xE2\x96\xA0 C:\\BIMODEM\\BIMODEM.EXE /C C:\\BIMODEM\\BIMODEM.CFG", 0),
            0u)
      << Joined(rows);
  EXPECT_EQ(rows[24], "Current Caller: JOHN DOE") << Joined(rows);
  EXPECT_EQ(tmux.CursorX(), 24);
  EXPECT_EQ(tmux.CursorY(), 24);

  // Only the end of the run puts the shell's prompt below the text.
  rows =
      tmux.WaitFor([](const std::vector<std::string>& rows) { return AnyRowHas(rows, "exit="); });
  ASSERT_EQ(rows.size(), 25u) << Joined(rows);
  // (The shell's own line end after "exit=0" scrolls once more.)
  EXPECT_EQ(rows[22], "Current Caller: JOHN DOERemote is altered version of Bimodem!")
      << Joined(rows);
  EXPECT_EQ(rows[23], "exit=0") << Joined(rows);
}

// Upload names are the caller's bytes: one that changes a terminal's title, one that moves its
// cursor. Both are sent to the caller as they are, and echoed on the local screen.
const char* kEscapingNames =
    "file|C:\\UP\\\x1b]2;PW.\x07|100\n"
    "record|R| |15|4|1991|13|5|9|C:\\UP\\\x1b]2;PW.\x07|\n"
    "file|C:\\UP\\\x1b[5CR.ZIP|100\n"
    "record|R| |15|4|1991|13|5|9|C:\\UP\\\x1b[5CR.ZIP|\n"
    "exit|0\n";

void AnswerBoth(CallerLine& l) {
  ASSERT_TRUE(l.ReadUntil("Continue: ", std::chrono::seconds(30)));
  l.Send("\r");
  ASSERT_TRUE(l.ReadUntil("\x1b]2;PW.\x07       "));
  // An escape typed alone ends an answer and is echoed; the rest is the next answer.
  l.Send("Fine\x1b");
  ASSERT_TRUE(l.ReadUntil("\x1b[5CR.ZIP      "));
  l.Send("]0;OWNED\x07Good\r");
  ASSERT_TRUE(l.ReadUntil("Good\r\n\r"));
}

TEST(LocalScreen, TheCallersSequencesNeverReachTheOperatorsTerminal) {
  BbsFixture board;
  board.WriteScenario(kEscapingNames);
  CallerLine line(CallerLine::kPseudoTerminal);
  std::thread caller([&] { AnswerBoth(line); });
  TmuxScreen tmux;
  tmux.Start(DoorCommand(board, "TARVIK_COM1=" + line.device()), 80, 25, board.dir.str());
  std::string title = tmux.Title();
  std::vector<std::string> rows =
      tmux.WaitFor([](const std::vector<std::string>& rows) { return AnyRowHas(rows, "exit="); });
  caller.join();
  // The caller's terminal was sent everything as it is: its title changed, its cursor moved.
  EXPECT_NE(line.received().find("\x1b]2;PW.\x07"), std::string::npos);
  EXPECT_EQ(tmux.Title(), title);
  ASSERT_EQ(rows.size(), 25u) << Joined(rows);
  // The door's clear-screen cleared the local screen too, and the names show as the caller
  // sees them: the title sequence not at all, the cursor move carried out.
  EXPECT_EQ(rows[0], "Tarvik v2.1 - from the Tarvik project") << Joined(rows);
  EXPECT_TRUE(AnyRowHas(rows, kPromptRuler)) << Joined(rows);
  int fine = -1;
  for (int i = 0; i < 25; ++i) {
    if (rows[static_cast<std::size_t>(i)].starts_with("       Fine")) fine = i;
  }
  ASSERT_GE(fine, 0) << Joined(rows);
  EXPECT_EQ(rows[static_cast<std::size_t>(fine) + 1], "     R.ZIP      ]0;OWNEDGood")
      << Joined(rows);
  EXPECT_EQ(rows[24], "") << Joined(rows);
  EXPECT_TRUE(AnyRowHas(rows, "exit=0")) << Joined(rows);
  // The first answer was ended by its escape: that file is listed without a description.
  EXPECT_EQ(board.dir.Read("UP/Files.BBS"),
            "\x1b]2;PW.\a      \r\n\x1b[5CR.ZIP     ]0;OWNED\aGood\r\n");
}

// The same dialogue as plain lines (standard output that is no terminal): readable text,
// without a single escape or bell byte.
TEST(LocalScreen, PlainLinesShowTheDialogueWithoutControlBytes) {
  BbsFixture board;
  board.WriteScenario(kEscapingNames);
  CallerLine line(CallerLine::kPseudoTerminal);
  std::thread caller([&] { AnswerBoth(line); });
  ProcessOptions options;
  options.env["TARVIK_FOSSIL_COM1"] = std::nullopt;
  options.env["TARVIK_COM1"] = line.device();
  ProcessResult r = board.RunDoor({}, options);
  caller.join();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find('\a'), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\n       Fine\nR.ZIP      ]0;OWNEDGood\n"), std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace tarvik::test
