#include "door/door_channel.h"

#include <gtest/gtest.h>

#include <string>

#include "door/fake_timer.h"
#include "door/recording_backends.h"
#include "door/session_clock.h"
#include "support/recording_console.h"

namespace tarvik::test {
namespace {

class DoorChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_door = DoorChannelState{};
    timer.SetSeconds(1000);
    g_session = SessionClock{1000, 5, 5, 1000};
  }

  // Opens COM1 through the FOSSIL or, when `fossil` is false, the serial library.
  void Open(bool fossil) {
    if (fossil) backends.fossil.served = {0};
    ASSERT_TRUE(DoorOpen("COM1", "2400"));
  }
  CallerSide& Caller(bool fossil) {
    return fossil ? backends.fossil.caller : backends.serial.caller;
  }
  // What the local screen was given: the console's echo, in both modes.
  const std::string& Local() { return console.echoed; }
  // What still waits on the line for the next read, taken.
  static std::string Waiting() {
    std::string left;
    uint8_t buf[64];
    for (std::size_t n = DoorTakeWaiting(buf, sizeof buf); n > 0;
         n = DoorTakeWaiting(buf, sizeof buf)) {
      left.append(reinterpret_cast<const char*>(buf), n);
    }
    return left;
  }

  RecordingConsole console;
  FakeTimer timer;
  RecordingBackends backends;
};

struct PortCase {
  const char* port;
  bool fossil_served;  // a FOSSIL serves the port the text names
  bool opened;
  bool fossil_mode;
  std::vector<std::string> fossil_calls;
  std::vector<std::string> serial_calls;
};

TEST_F(DoorChannelTest, PortTextChoosesTheBackEnd) {
  const PortCase cases[] = {
      {"COM0", true, false, false, {}, {"SerialOpen 0 2400 N 8 1 128 4096 1"}},
      {"COM2", true, true, true, {"Init 1", "SetLine A3 1"}, {}},
      {"COM2", false, true, false, {"Init 1"}, {"SerialOpen 2 2400 N 8 1 128 4096 1"}},
      {"COM4", false, true, false, {"Init 3"}, {"SerialOpen 4 2400 N 8 1 128 4096 1"}},
      // No port digit: the FOSSIL port stays as it was (COM1), the library gets port 0.
      {"COMX", false, false, false, {"Init 0"}, {"SerialOpen 0 2400 N 8 1 128 4096 1"}},
      {"CO", false, false, false, {"Init 0"}, {"SerialOpen 0 2400 N 8 1 128 4096 1"}},
      {"COM7", false, false, false, {"Init 0"}, {"SerialOpen 7 2400 N 8 1 128 4096 1"}},
  };
  for (const PortCase& c : cases) {
    SCOPED_TRACE(c.port);
    RecordingBackends fresh;
    g_door = DoorChannelState{};
    std::string_view port(c.port);
    char digit = port.size() > 3 ? port[3] : '\0';
    uint16_t served_port = digit >= '1' && digit <= '4' ? digit - '1' : 0;
    if (c.fossil_served) fresh.fossil.served = {served_port};
    EXPECT_EQ(DoorOpen(c.port, "2400"), c.opened);
    EXPECT_EQ(g_door.FossilActive, c.fossil_mode);
    EXPECT_EQ(fresh.fossil.calls, c.fossil_calls);
    EXPECT_EQ(fresh.serial.calls, c.serial_calls);
  }
}

TEST_F(DoorChannelTest, BaudTextSelectsLineCodeAndDirectRate) {
  struct RateCase {
    const char* baud;
    const char* fossil_call;
    const char* serial_call;
  };
  const RateCase cases[] = {
      {"14400", "SetLine 03 0", "SerialOpen 1 1200 N 8 1 128 4096 1"},
      {"600", "SetLine 63 0", "SerialOpen 1 2400 N 8 1 128 4096 1"},
      {"57600", "SetLine A3 0", "SerialOpen 1 2400 N 8 1 128 4096 1"},
      {"38400", "SetLine 23 0", "SerialOpen 1 38400 N 8 1 128 4096 1"},
      {"300", "SetLine 43 0", "SerialOpen 1 300 N 8 1 128 4096 1"},
      {"3", "SetLine 23 0", "SerialOpen 1 300 N 8 1 128 4096 1"},
      {"1200", "SetLine 83 0", "SerialOpen 1 1200 N 8 1 128 4096 1"},
      {"19200", "SetLine 03 0", "SerialOpen 1 19200 N 8 1 128 4096 1"},
      {"1", "SetLine 03 0", "SerialOpen 1 1200 N 8 1 128 4096 1"},
      {"4800", "SetLine C3 0", "SerialOpen 1 4800 N 8 1 128 4096 1"},
      {"9600", "SetLine E3 0", "SerialOpen 1 9600 N 8 1 128 4096 1"},
      {"", "SetLine A3 0", "SerialOpen 1 2400 N 8 1 128 4096 1"},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.baud);
    RecordingBackends with_fossil;
    with_fossil.fossil.served = {0};
    ASSERT_TRUE(DoorOpen("COM1", c.baud));
    EXPECT_EQ(with_fossil.fossil.calls.back(), c.fossil_call);
    RecordingBackends direct;
    ASSERT_TRUE(DoorOpen("COM1", c.baud));
    EXPECT_EQ(direct.serial.calls.back(), c.serial_call);
  }
}

TEST_F(DoorChannelTest, LinesEndInLineFeedThenReturnAndClearIsFourBytes) {
  for (bool fossil : {true, false}) {
    SCOPED_TRACE(fossil ? "FOSSIL" : "direct");
    RecordingBackends fresh;
    console.echoed.clear();
    if (fossil) fresh.fossil.served = {0};
    ASSERT_TRUE(DoorOpen("COM1", "2400"));
    DoorSendLine(true, "abc");
    DoorClearScreen(true);
    DoorSendText(false, "quiet");
    CallerSide& caller = fossil ? fresh.fossil.caller : fresh.serial.caller;
    EXPECT_EQ(caller.sent, "abc\n\r\x1b[2Jquiet");
    // Only what was sent with echo reaches the local screen, byte for byte.
    EXPECT_EQ(Local(), "abc\n\r\x1b[2J");
  }
}

TEST_F(DoorChannelTest, ReadLineEditsAsTheCallerTypes) {
  struct LineCase {
    std::string typed;
    std::string line;
    std::string echoed;
    std::string left;  // still waiting after the line
  };
  const LineCase cases[] = {
      {"ab\bc\r", "ac", "ab\bc\r", ""},
      {"ab\x1b", "", "ab\x1b", ""},
      {"\n", "", "\n", ""},
      {"\b\bx\r", "x", "\b\bx\r", ""},
      // DEL, the Backspace key of many terminals, edits and echoes as a backspace.
      {"ab\x7f"
       "c\r",
       "ac", "ab\bc\r", ""},
      {"\x7fx\x7f\x7fy\r", "y", "\bx\b\by\r", ""},
      {"a\x01\r", "a\x01", "a\x01\r", ""},
      {std::string(300, 'x') + "\r", std::string(255, 'x'), std::string(300, 'x') + "\r", ""},
      // Keys sent as escape sequences are one key each and are ignored.
      {"ab\x1b[Ac\r", "abc", "abc\r", ""},
      {"a\x1bOPb\r", "ab", "ab\r", ""},
      {"a\x1b[1;5Cb\r", "ab", "ab\r", ""},
      {"\x1b[15~\r", "", "\r", ""},
      // An escape followed by anything else is a lone escape; the rest is the next answer.
      {"ab\x1bxy\r", "", "ab\x1b", "xy\r"},
      {"ab\rcd\r", "ab", "ab\r", "cd\r"},
      {"ab\ncd\x1b[Aef\r", "ab", "ab\n", "cd\x1b[Aef\r"},
      {std::string(254, 'y') + "\b\x7fzz\rrest", std::string(252, 'y') + "zz",
       std::string(254, 'y') + "\b\bzz\r", "rest"},
  };
  // The caller's bytes arrive in blocks of every size: one at a time, cut anywhere (in
  // the middle of a key's sequence too), or all at once. The rules do not notice.
  const std::size_t blocks[] = {1, 2, 3, 7, static_cast<std::size_t>(-1)};
  for (bool fossil : {true, false}) {
    for (std::size_t block : blocks) {
      for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(fossil ? "FOSSIL " : "direct ") + std::to_string(block) + " " +
                     c.typed);
        RecordingBackends fresh;
        console.echoed.clear();
        if (fossil) fresh.fossil.served = {0};
        ASSERT_TRUE(DoorOpen("COM1", "2400"));
        CallerSide& caller = fossil ? fresh.fossil.caller : fresh.serial.caller;
        caller.block_limit = block;
        caller.Type(c.typed);
        EXPECT_EQ(DoorReadLine(true).str(), c.line);
        EXPECT_EQ(caller.sent, c.echoed);
        EXPECT_EQ(Local(), c.echoed);
        EXPECT_EQ(Waiting(), c.left);
      }
    }
  }
}

// A flood of the caller's bytes is read, echoed and drawn in blocks, not one at a time.
TEST_F(DoorChannelTest, AFloodGoesBackInBlocks) {
  Open(true);
  std::string flood(100000, 'x');
  backends.fossil.caller.Type(flood + "\r");
  EXPECT_EQ(DoorReadLine(true).str(), std::string(255, 'x'));
  EXPECT_EQ(backends.fossil.caller.sent, flood + "\r");
  EXPECT_LT(backends.fossil.send_calls, 100);
  EXPECT_EQ(console.echoed, flood + "\r");
}

TEST_F(DoorChannelTest, LocalKeyWinsOverWaitingCallerCharacter) {
  Open(true);
  backends.fossil.caller.Type("r");
  console.keys = {'L'};
  EXPECT_EQ(DoorReadChar(), 'L');
  EXPECT_EQ(DoorReadChar(), 'r');
}

TEST_F(DoorChannelTest, LostCarrierEndsEveryOperationWithoutMadeUpCharacters) {
  for (bool fossil : {true, false}) {
    SCOPED_TRACE(fossil ? "FOSSIL" : "direct");
    RecordingBackends fresh;
    console.echoed.clear();
    if (fossil) fresh.fossil.served = {0};
    ASSERT_TRUE(DoorOpen("COM1", "2400"));
    CallerSide& caller = fossil ? fresh.fossil.caller : fresh.serial.caller;
    const std::string& local = Local();

    // Half an answer, then the line drops: what was typed is kept, nothing is added.
    caller.Type("ab");
    caller.hang_up_when_drained = true;
    EXPECT_EQ(DoorReadLine(true).str(), "ab");
    EXPECT_EQ(caller.sent, "ab");
    EXPECT_FALSE(DoorCarrier());
    EXPECT_EQ(DoorReadChar(), kNoChar);
    EXPECT_EQ(DoorReadLine(true).str(), "");
    EXPECT_EQ(caller.sent, "ab");
    EXPECT_EQ(local, "ab");
  }
}

TEST_F(DoorChannelTest, DirectSendWaitsOutFullQueueButDropsWithoutCarrier) {
  Open(false);
  backends.serial.queue_full_for = 3;
  DoorSendText(false, "x");
  EXPECT_EQ(backends.serial.caller.sent, "x");
  EXPECT_EQ(backends.serial.put_calls, 4);

  backends.serial.caller.carrier = false;
  backends.serial.queue_full_for = 1000;
  backends.serial.put_calls = 0;
  DoorSendText(true, "y");
  EXPECT_EQ(backends.serial.put_calls, 1);
  EXPECT_EQ(backends.serial.caller.sent, "x");
  EXPECT_EQ(console.echoed, "y");  // the local screen still shows it
}

// A caller who stops reading fills the queue for good: the send waits, sleeping, only until
// the dialogue's time is up; then the line counts as lost and nothing more is offered.
TEST_F(DoorChannelTest, DirectSendGivesTheLineUpWhenTheDialoguesTimeIsUp) {
  Open(false);
  backends.serial.queue_full_for = 1 << 30;
  timer.seconds_per_wait = 1;
  DoorSendText(true, "x");
  EXPECT_EQ(g_session.TimeLeft, 0);
  EXPECT_TRUE(g_door.LineLost);
  EXPECT_FALSE(DoorCarrier());
  EXPECT_GT(timer.room_waits, 200);  // slept between offers, no spinning
  int offered = backends.serial.put_calls;
  DoorSendText(true, "more");
  EXPECT_EQ(backends.serial.put_calls, offered);
  EXPECT_EQ(console.echoed, "xmore");  // the local screen still shows it
  EXPECT_EQ(DoorReadChar(), kNoChar);
  ASSERT_TRUE(DoorOpen("COM1", "2400"));
  EXPECT_FALSE(g_door.LineLost);  // a new opening starts with the line there
}

TEST_F(DoorChannelTest, PurgeDropsWhatTheCallerSentSoFar) {
  for (bool fossil : {true, false}) {
    SCOPED_TRACE(fossil ? "FOSSIL" : "direct");
    RecordingBackends fresh;
    if (fossil) fresh.fossil.served = {0};
    ASSERT_TRUE(DoorOpen("COM1", "2400"));
    CallerSide& caller = fossil ? fresh.fossil.caller : fresh.serial.caller;
    caller.Type(
        "**\x18"
        "B0100000023be50\r");
    DoorPurgeInput();
    EXPECT_TRUE(caller.incoming.empty());
    EXPECT_FALSE(DoorCharReady());
    EXPECT_EQ(caller.sent, "");
  }
}

TEST_F(DoorChannelTest, SkipToTakesUpToTheStopAndLeavesTheRest) {
  Open(true);
  backends.fossil.caller.block_limit = 3;
  backends.fossil.caller.Type(std::string(5000, 'n') + "\rcd\r");
  EXPECT_TRUE(DoorSkipTo('\r'));
  EXPECT_EQ(Waiting(), "cd\r");
  backends.fossil.caller.Type("abc");
  EXPECT_FALSE(DoorSkipTo('\r'));
  EXPECT_EQ(Waiting(), "");
  EXPECT_EQ(backends.fossil.caller.sent, "");
}

TEST_F(DoorChannelTest, ReadCharEndsWhenTimeOrPatienceRunsOut) {
  struct TimeCase {
    const char* what;
    int16_t allowed;
    double seconds_per_wait;
  };
  // Five minutes end 270 seconds after the base time; with a long allowance the 300-second
  // inactivity limit ends the wait instead.
  const TimeCase cases[] = {{"allowance", 5, 30}, {"inactivity", 60, 7}};
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingBackends fresh;
    fresh.fossil.served = {0};
    ASSERT_TRUE(DoorOpen("COM1", "2400"));
    timer.SetSeconds(1000);
    g_session = SessionClock{1000, c.allowed, c.allowed, 0};
    timer.seconds_per_wait = c.seconds_per_wait;
    EXPECT_EQ(DoorReadChar(), kNoChar);
    EXPECT_EQ(g_session.TimeLeft, 0);
    EXPECT_EQ(g_session.LastActivity, 1000);
    EXPECT_EQ(fresh.fossil.caller.sent, "");
  }
  EXPECT_LE(timer.longest_wait_ms, 1000);
}

TEST_F(DoorChannelTest, CloseKeepsTheCallAndTheEndOfTheProgramDropsIt) {
  Open(false);
  DoorClose();
  EXPECT_EQ(backends.serial.calls.back(), "SerialClose 1 keep");
  EXPECT_TRUE(backends.serial.dtr);

  ASSERT_TRUE(DoorOpen("COM1", "2400"));
  backends.serial.CloseAll();
  EXPECT_FALSE(backends.serial.dtr);

  RecordingBackends fossil;
  fossil.fossil.served = {2};
  ASSERT_TRUE(DoorOpen("COM3", "2400"));
  DoorClose();
  EXPECT_EQ(fossil.fossil.calls.back(), "DeInit 2");
}

}  // namespace
}  // namespace tarvik::test
