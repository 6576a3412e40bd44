// Whole runs of the door in which uploads arrive without descriptions and the door asks the
// caller for them over a real line: a socket lent in FOSSIL mode, or a pseudo-terminal
// opened in direct mode.
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/bbs_fixture.h"
#include "support/caller_line.h"
#include "support/prompt_texts.h"

namespace tarvik::test {
namespace {

// Two uploads without descriptions and one with.
const char* kScenario =
    "record|R| |15|4|1991|13|5|9|C:\\UP\\FOO.ZIP|\n"
    "file|C:\\UP\\FOO.ZIP|1536\n"
    "record|R| |15|4|1991|13|5|20|C:\\UP\\HAS.ZIP|Came with one\n"
    "file|C:\\UP\\HAS.ZIP|100\n"
    "record|R| |15|4|1991|13|6|0|C:\\UP\\FILENAME.EXT|\n"
    "file|C:\\UP\\FILENAME.EXT|4096\n"
    "exit|0\n";

// FILES.BBS after the run when the caller described no file, and when only FOO.ZIP.
const std::string kUndescribed =
    "HAS.ZIP       Came with one\r\nFOO.ZIP       \r\nFILENAME.EXT  \r\n";
const std::string kDescribedOne =
    "HAS.ZIP       Came with one\r\nFOO.ZIP       Space game\r\nFILENAME.EXT  \r\n";

void EnterThenAnswer(CallerLine& l, const std::vector<std::string>& answers) {
  ASSERT_TRUE(l.ReadUntil("Continue: ", std::chrono::seconds(30)));
  l.Send("\r");
  ASSERT_TRUE(l.ReadUntil(kPromptRuler + "\n\r"));
  const char* names[] = {"FOO.ZIP        ", "FILENAME.EXT   "};
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ASSERT_TRUE(l.ReadUntil(names[i]));
    std::size_t mark = l.received().size();
    l.Send(answers[i]);
    ASSERT_TRUE(l.ReadUntil(answers[i].back() == '\x1b' ? "\x1b\n\r" : "\r\n\r",
                            std::chrono::seconds(10), mark));
  }
}

class DoorDialogue : public ::testing::Test {
 protected:
  DoorDialogue() { board.WriteScenario(kScenario); }

  // Runs the door with the line lent as descriptor 5 while `caller` plays the caller.
  ProcessResult RunOverSocket(const std::function<void(CallerLine&)>& caller,
                              const std::string& lent = "5", ProcessOptions options = {},
                              CallerLine::Kind kind = CallerLine::kSocketPair) {
    CallerLine line(kind);
    options.inherit = {{5, line.door_fd()}};
    options.env["TARVIK_FOSSIL_COM1"] = lent;
    std::thread t([&] { caller(line); });
    auto start = std::chrono::steady_clock::now();
    ProcessResult r = board.RunDoor({}, options, launcher);
    door_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The door is gone: with the test's copy of its end closed too, the caller reads what the
    // door left on the line and then the end of it, instead of losing it to a hang-up.
    line.CloseDoorEnd();
    t.join();
    line.HangUp();
    received = line.received();
    return r;
  }

  std::string Listing(std::string_view name) const {
    for (const auto& e : std::filesystem::directory_iterator(board.dir.path() / "UP")) {
      if (strcasecmp(e.path().filename().c_str(), std::string(name).c_str()) == 0) {
        return ReadHostFile(e.path());
      }
    }
    return "(missing)";
  }

  BbsFixture board;
  std::string received;
  std::vector<std::string> launcher;  // what starts the door, when not run directly
  double door_seconds = 0;            // how long the door ran
};

TEST_F(DoorDialogue, SocketCallerDescribesBothFiles) {
  ProcessResult r = RunOverSocket([](CallerLine& l) {
    EnterThenAnswer(l, {"Space game\r", "/Only for me\r"});
  });
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(received, PromptGreeting() + PromptQuestions(true) +
                          PromptAsked("FOO.ZIP", "Space game\r") +
                          PromptAsked("FILENAME.EXT", "/Only for me\r"));
  EXPECT_EQ(Listing("FILES.BBS"), "HAS.ZIP       Came with one\r\nFOO.ZIP       Space game\r\n");
  EXPECT_EQ(Listing("PFILES.BBS"), "FILENAME.EXT  /Only for me\r\n");
}

// An upload left undescribed is still listed, with an empty description, so other callers
// find it.
TEST_F(DoorDialogue, EscapeAndEmptyAnswersListTheFilesUndescribed) {
  ProcessResult r = RunOverSocket([](CallerLine& l) { EnterThenAnswer(l, {"Oops\x1b", "\r"}); });
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(received, PromptGreeting() + PromptQuestions(true) +
                          PromptAsked("FOO.ZIP", "Oops\x1b") + PromptAsked("FILENAME.EXT", "\r"));
  EXPECT_EQ(Listing("FILES.BBS"), kUndescribed);
  EXPECT_EQ(Listing("PFILES.BBS"), "");
}

TEST_F(DoorDialogue, HangUpBeforeEnterListsTheFilesUndescribed) {
  ProcessResult r = RunOverSocket([](CallerLine& l) {
    ASSERT_TRUE(l.ReadUntil("Continue: ", std::chrono::seconds(30)));
    l.HangUp();
  });
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(received, PromptGreeting());
  EXPECT_EQ(Listing("FILES.BBS"), kUndescribed);
  EXPECT_EQ(Listing("PFILES.BBS"), "");
}

// The dialogue's five minutes, five seconds on a clock sixty times as fast.
TEST_F(DoorDialogue, TimeUpBeforeEnterListsTheFilesUndescribed) {
  ProcessOptions options;
  options.env["TARVIK_TEST_CLOCK_RATE"] = "60";
  ProcessResult r = RunOverSocket(
      [](CallerLine& l) {
        ASSERT_TRUE(l.ReadUntil("Continue: ", std::chrono::seconds(30)));
        l.ReadFor(std::chrono::seconds(8));
      },
      "5", options);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(received, PromptGreeting());
  EXPECT_EQ(Listing("FILES.BBS"), kUndescribed);
}

// A board with no line for the door (COM0) still gets every upload listed.
TEST_F(DoorDialogue, NoLineListsTheFilesUndescribed) {
  board.config[0] = "COM0";
  board.WriteBoardFiles();
  ProcessResult r = board.RunDoor();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output.find("Press [Enter]"), std::string::npos) << r.output;
  EXPECT_EQ(Listing("FILES.BBS"), kUndescribed);
  EXPECT_EQ(Listing("PFILES.BBS"), "");
}

TEST_F(DoorDialogue, HangUpDuringTheQuestionsKeepsTheAnswersGiven) {
  ProcessResult r = RunOverSocket([](CallerLine& l) {
    EnterThenAnswer(l, {"Space game\r"});
    ASSERT_TRUE(l.ReadUntil("FILENAME.EXT   "));
    l.HangUp();
  });
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(Listing("FILES.BBS"),
            "HAS.ZIP       Came with one\r\nFOO.ZIP       Space game\r\nFILENAME.EXT  \r\n");
  EXPECT_EQ(Listing("PFILES.BBS"), "");
}

// A board that closed descriptors 0, 1 and 2: the screen's output must not go into whatever
// file the door opens first.
TEST_F(DoorDialogue, StandardDescriptorsClosedByTheBoard) {
  board.WriteScenario(
      "record|R|A|15|4|1991|13|4|0|C:\\UP\\HALF.ZIP|\n"
      "record|S|D|15|4|1991|13|4|1|C:\\FILES\\TWICE.ZIP|\n" +
      std::string(kScenario));
  launcher = {"/bin/sh", "-c", "exec \"$0\" <&- >&- 2>&-"};
  ProcessResult r = RunOverSocket([](CallerLine& l) {
    EnterThenAnswer(l, {"Space game\r", "/Only for me\r"});
  });
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(received, PromptGreeting() + PromptQuestions(true) +
                          PromptAsked("FOO.ZIP", "Space game\r") +
                          PromptAsked("FILENAME.EXT", "/Only for me\r"));
  EXPECT_EQ(Listing("FILES.BBS"), "HAS.ZIP       Came with one\r\nFOO.ZIP       Space game\r\n");
  EXPECT_EQ(Listing("PFILES.BBS"), "FILENAME.EXT  /Only for me\r\n");
  EXPECT_EQ(board.dir.Read("BIMODEM/BIMODEM.LOG"),
            "15-Apr-91 13:05:09 C:\\UP\\FOO.ZIP - JOHN DOE  - BiModem\r\n"
            "15-Apr-91 13:05:20 C:\\UP\\HAS.ZIP - JOHN DOE  - BiModem\r\n"
            "15-Apr-91 13:06:00 C:\\UP\\FILENAME.EXT - JOHN DOE  - BiModem\r\n");
  EXPECT_EQ(board.dir.Read("LOGS/SYSTEM.LOG"),
            "> 13:05:09  Upload [Bimodem] C:\\UP\\FOO.ZIP\r\n"
            "> 13:05:20  Upload [Bimodem] C:\\UP\\HAS.ZIP\r\n"
            "> 13:06:00  Upload [Bimodem] C:\\UP\\FILENAME.EXT\r\n");
}

// The transfer protocol's last bytes, still on the line, neither satisfy the wait for Enter
// nor become the first answer.
TEST_F(DoorDialogue, WhatCameBeforeTheGreetingIsDropped) {
  ProcessResult r = RunOverSocket([](CallerLine& l) {
    l.Send(
        "**\x18"
        "B0100000023be50\r\x8a\x11NOTES");
    EnterThenAnswer(l, {"Space game\r", "\r"});
  });
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(received, PromptGreeting() + PromptQuestions(true) +
                          PromptAsked("FOO.ZIP", "Space game\r") +
                          PromptAsked("FILENAME.EXT", "\r"));
  EXPECT_EQ(Listing("FILES.BBS"), kDescribedOne);
}

// Many terminals send DEL for their Backspace key.
TEST_F(DoorDialogue, DelEditsTheAnswerAsABackspace) {
  ProcessResult r = RunOverSocket([](CallerLine& l) {
    EnterThenAnswer(l, {"Spaxe\x7f\x7f"
                        "ce game\r",
                        "\x7f\r"});
  });
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(received, PromptGreeting() + PromptQuestions(true) +
                          PromptAsked("FOO.ZIP", "Spaxe\b\bce game\r") +
                          PromptAsked("FILENAME.EXT", "\b\r"));
  EXPECT_EQ(Listing("FILES.BBS"), kDescribedOne);
}

// A caller who types a long line and stops reading, staying connected: the door's echo finds
// no room, and waits only until the dialogue's five minutes are up (a clock sixty times as
// fast makes them five seconds); the line then counts as lost, as on a dropped carrier.
TEST_F(DoorDialogue, ACallerWhoStopsReadingLosesTheLineWhenTheTimeIsUp) {
  for (CallerLine::Kind kind : {CallerLine::kSocketPair, CallerLine::kPseudoTerminal}) {
    SCOPED_TRACE(kind == CallerLine::kSocketPair ? "socket" : "terminal");
    board.WriteScenario(kScenario);
    board.dir.Write("UP/FILES.BBS", "");
    ProcessOptions options;
    options.env["TARVIK_TEST_CLOCK_RATE"] = "60";
    const std::string flood(4 << 20, 'x');
    std::size_t sent = 0;
    ProcessResult r = RunOverSocket(
        [&](CallerLine& l) {
          ASSERT_TRUE(l.ReadUntil("Continue: ", std::chrono::seconds(30)));
          l.Send("\r");
          ASSERT_TRUE(l.ReadUntil("FOO.ZIP        "));
          sent = l.SendFor(flood, std::chrono::seconds(8));
        },
        "5", options, kind);
    EXPECT_EQ(r.exit_code, 0) << r.output.substr(0, 2000);
    EXPECT_LT(door_seconds, 30.0);
    EXPECT_LT(sent, flood.size());  // the door stopped taking the caller's bytes
    // What was typed before the line was lost is the answer, as on a hang-up.
    EXPECT_EQ(Listing("FILES.BBS"), "HAS.ZIP       Came with one\r\nFOO.ZIP       " +
                                        std::string(45, 'x') + "\r\nFILENAME.EXT  \r\n");
    std::printf("door ended %.1f s after its start, having taken %zu bytes\n", door_seconds, sent);
  }
}

TEST_F(DoorDialogue, PortThatCannotBeOpenedShowsNothingAndListsTheFiles) {
  ProcessOptions options;
  options.env["TARVIK_FOSSIL_COM1"] = std::nullopt;
  options.env["TARVIK_COM1"] = board.dir / "no-such-device";
  ProcessResult r = board.RunDoor({}, options);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output.find("Press [Enter]"), std::string::npos) << r.output;
  EXPECT_EQ(Listing("FILES.BBS"), kUndescribed);
}

TEST_F(DoorDialogue, PseudoTerminalCallerInDirectMode) {
  CallerLine line(CallerLine::kPseudoTerminal);
  ProcessOptions options;
  options.env["TARVIK_FOSSIL_COM1"] = std::nullopt;
  options.env["TARVIK_COM1"] = line.device();
  std::thread t([&] { EnterThenAnswer(line, {"Space game\r", "\x1b[AUp then text\r"}); });
  ProcessResult r = board.RunDoor({}, options);
  t.join();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::string dialogue = PromptGreeting() + PromptQuestions(true) +
                         PromptAsked("FOO.ZIP", "Space game\r") +
                         PromptAsked("FILENAME.EXT", "Up then text\r");
  EXPECT_EQ(line.received(), dialogue);
  // Direct mode shows what it sends on the local screen, here its plain lines: what the
  // caller sees, without the escape sequences.
  EXPECT_NE(r.output.find("\nPress [Enter] to Continue:\nPlease enter File Descriptions for "
                          "the following files:\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\nFOO.ZIP        Space game\nFILENAME.EXT   Up then text\n"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
  EXPECT_EQ(Listing("FILES.BBS"),
            "HAS.ZIP       Came with one\r\nFOO.ZIP       Space game\r\n"
            "FILENAME.EXT  Up then text\r\n");

  termios t_after{};
  ASSERT_EQ(tcgetattr(line.door_fd(), &t_after), 0);
  EXPECT_EQ(cfgetospeed(&t_after), static_cast<speed_t>(B2400));  // the caller's speed
}

// Closing the channel asks for no hang-up: DTR stays raised for the modem to keep the call.
TEST_F(DoorDialogue, DtrStaysRaisedAfterTheDialogueWhereTheDeviceReportsIt) {
  CallerLine line(CallerLine::kPseudoTerminal);
  int lines = 0;
  if (ioctl(line.door_fd(), TIOCMGET, &lines) != 0) {
    GTEST_SKIP() << "a pseudo-terminal reports no modem lines, so DTR cannot be seen here";
  }
  ProcessOptions options;
  options.env["TARVIK_FOSSIL_COM1"] = std::nullopt;
  options.env["TARVIK_COM1"] = line.device();
  std::thread t([&] { EnterThenAnswer(line, {"Space game\r", "\r"}); });
  ProcessResult r = board.RunDoor({}, options);
  t.join();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  ASSERT_EQ(ioctl(line.door_fd(), TIOCMGET, &lines), 0);
  EXPECT_NE(lines & TIOCM_DTR, 0);
}

// A measurement, not a timed test: the processor time the door uses while its caller stays
// connected and silent for ten seconds.
TEST_F(DoorDialogue, IdleCallerCostsAlmostNoProcessorTime) {
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  ProcessResult r = RunOverSocket([](CallerLine& l) {
    ASSERT_TRUE(l.ReadUntil("Continue: ", std::chrono::seconds(30)));
    l.ReadFor(std::chrono::seconds(10));
    l.HangUp();
  });
  getrusage(RUSAGE_CHILDREN, &after);
  auto seconds = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
  double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
               seconds(before.ru_stime);
  std::printf("door processor time for a run with a 10 s idle wait: %.3f s\n", cpu);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_LT(cpu, 5.0);
}

// A bound far above the release figure (under a second), only to catch a return to per-byte
// work; the sanitizers' instrumentation makes every byte several times dearer.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kFloodProcessorLimit = 80.0;
#else
constexpr double kFloodProcessorLimit = 20.0;
#endif

// A measurement, not a timed test: the processor time of a caller who floods 10 MB into one
// answer, every byte of it read, echoed back and drawn on the local screen (as plain lines, and
// on a terminal, where it scrolls all the way).
TEST_F(DoorDialogue, AFloodIsReadEchoedAndDrawnInBlocks) {
  const std::size_t size = 10 << 20;
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "terminal" : "plain lines");
    board.WriteScenario(kScenario);
    board.dir.Write("UP/FILES.BBS", "");
    CallerLine screen(CallerLine::kPseudoTerminal);
    std::atomic<bool> ended{false};
    std::thread drawn([&] {
      while (terminal && !ended) screen.ReadFor(std::chrono::milliseconds(100));
    });
    ProcessOptions options;
    if (terminal) options.env["TARVIK_CONSOLE"] = screen.device();
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    ProcessResult r = RunOverSocket(
        [&](CallerLine& l) {
          ASSERT_TRUE(l.ReadUntil("Continue: ", std::chrono::seconds(30)));
          l.Send("\r");
          ASSERT_TRUE(l.ReadUntil("FOO.ZIP        "));
          std::size_t mark = l.received().size();
          std::thread flood([&] { l.Send(std::string(size, 'x') + "\r"); });
          while (l.received().size() < mark + size + 3 && !l.Ended()) {
            l.ReadFor(std::chrono::milliseconds(100));
          }
          flood.join();
          EXPECT_EQ(l.received().substr(mark + size - 3, 6), "xxx\r\n\r");
          ASSERT_TRUE(l.ReadUntil("FILENAME.EXT   ", std::chrono::seconds(10), mark + size));
          l.Send("\r");
          ASSERT_TRUE(l.ReadUntil("FILENAME.EXT   \r\n\r", std::chrono::seconds(10), mark + size));
        },
        "5", options);
    getrusage(RUSAGE_CHILDREN, &after);
    ended = true;
    drawn.join();
    auto seconds = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
    double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                 seconds(before.ru_stime);
    std::printf("door processor time for a 10 MB flood, %s: %.2f s\n",
                terminal ? "drawn on a terminal" : "as plain lines", cpu);
    EXPECT_EQ(r.exit_code, 0) << r.output.substr(0, 1000);
    EXPECT_EQ(Listing("FILES.BBS"), "HAS.ZIP       Came with one\r\nFOO.ZIP       " +
                                        std::string(45, 'x') + "\r\nFILENAME.EXT  \r\n");
    EXPECT_LT(cpu, kFloodProcessorLimit);
  }
}

// The same flood while the door waits for Enter: it is looked through in blocks, not echoed.
TEST_F(DoorDialogue, AFloodBeforeEnterIsLookedThroughInBlocks) {
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  ProcessResult r = RunOverSocket([](CallerLine& l) {
    ASSERT_TRUE(l.ReadUntil("Continue: ", std::chrono::seconds(30)));
    std::size_t mark = l.received().size();
    l.Send(std::string(10 << 20, 'x'));
    EnterThenAnswer(l, {"Space game\r", "\r"});
    EXPECT_EQ(l.received().substr(mark, 2), "\n\r");  // nothing of the flood came back
  });
  getrusage(RUSAGE_CHILDREN, &after);
  auto seconds = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
  double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
               seconds(before.ru_stime);
  std::printf("door processor time for a 10 MB flood before Enter: %.2f s\n", cpu);
  EXPECT_EQ(r.exit_code, 0) << r.output.substr(0, 1000);
  EXPECT_EQ(Listing("FILES.BBS"), kDescribedOne);
  EXPECT_LT(cpu, 20.0);
}

// The wait for Enter takes a local key only together with the caller's next character; a key
// left waiting must not turn the wait into a spin.
TEST_F(DoorDialogue, LocalKeyLeftWaitingDoesNotSpinTheWaitForEnter) {
  CallerLine keyboard(CallerLine::kPseudoTerminal);
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  ProcessOptions console;
  console.env["TARVIK_CONSOLE"] = keyboard.device();
  std::thread screen([&] { keyboard.ReadFor(std::chrono::seconds(8)); });
  ProcessResult r = RunOverSocket(
      [&](CallerLine& l) {
        ASSERT_TRUE(l.ReadUntil("Continue: ", std::chrono::seconds(30)));
        keyboard.Send("x");
        l.ReadFor(std::chrono::seconds(3));
        l.HangUp();
      },
      "5", console);
  screen.join();
  getrusage(RUSAGE_CHILDREN, &after);
  auto seconds = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
  double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
               seconds(before.ru_stime);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_LT(cpu, 1.5) << "processor time of a run that waited 3 s with a local key waiting";
}

}  // namespace
}  // namespace tarvik::test
