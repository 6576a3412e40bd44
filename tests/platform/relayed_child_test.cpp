// The relay between a caller's line and a child program, with real processes: cat echoes what
// it is given, so whatever the caller gets back went through both directions of the relay.
#include "platform/process/relayed_child.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/line/caller_connection.h"
#include "support/caller_line.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

using std::chrono::seconds;

RelayLimits Limits(int idle_seconds, bool caller_receives = false) {
  return {std::chrono::steady_clock::now() + std::chrono::minutes(5), seconds(idle_seconds),
          caller_receives};
}

TEST(RelayedChild, TelnetLineCarriesEveryByteBothWays) {
  CallerLine line(CallerLine::kTcpLoopback);
  ScopedEnv env("TARVIK_FOSSIL_COM1", "telnet:" + std::to_string(line.door_fd()));
  auto connection = CallerConnection::Open(1, 9600);
  ASSERT_TRUE(connection);
  std::string data;
  for (int i = 0; i < 256; ++i) data.push_back(static_cast<char>(i));
  std::string escaped;
  for (char c : data) escaped += c == '\xff' ? std::string("\xff\xff") : std::string(1, c);
  std::thread caller([&] {
    // A window-size report in the middle is the telnet layer's, not the program's.
    line.Send(escaped.substr(0, 100) + std::string("\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0", 9) +
              escaped.substr(100));
    line.ReadUntil(escaped);
    line.HangUp();
  });
  RelayEnd end =
      RunRelayed(*connection, "/bin/sh", {"-c", "echo on stderr >&2; exec cat"}, ".", Limits(10));
  caller.join();
  EXPECT_TRUE(end.started);
  EXPECT_TRUE(end.line_lost);
  EXPECT_EQ(line.received(), escaped);
  EXPECT_EQ(end.report, "on stderr\n");
}

TEST(RelayedChild, ChildThatStandsStillIsStopped) {
  CallerLine line(CallerLine::kSocketPair);
  ScopedEnv env("TARVIK_FOSSIL_COM1", std::to_string(line.door_fd()));
  auto connection = CallerConnection::Open(1, 9600);
  ASSERT_TRUE(connection);
  // The child keeps talking to a silent caller: no progress for a receiving program.
  auto started = std::chrono::steady_clock::now();
  RelayEnd end = RunRelayed(*connection, "/bin/sh",
                            {"-c", "while :; do echo asking; sleep 0.2; done"}, ".", Limits(1));
  EXPECT_TRUE(end.stopped);
  EXPECT_FALSE(end.exited);
  EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(6));
  EXPECT_FALSE(connection->Lost());
}

// A program given the caller's line itself: what it sends comes straight back through cat, and
// the relay still ends it for a hang-up, a standstill (no report) or the session's time, while
// a report that grows keeps it going.
TEST(RelayedChild, ProgramOnThePlainLineItselfIsStillWatched) {
  struct Case {
    const char* what;
    const char* child;
    int idle_seconds;
    int minutes_left_seconds;
    bool caller_hangs_up;
    bool stopped, line_lost;
  } cases[] = {
      {"hang-up", "stat -L -c %i /proc/self/fd/0 >&2; exec cat", 10, 300, true, false, true},
      {"standstill", "sleep 30", 1, 300, false, true, false},
      {"time", "while :; do echo block >&2; sleep 0.1; done", 1, 2, false, true, false},
  };
  for (const Case& c : cases) {
    CallerLine line(CallerLine::kSocketPair);
    ScopedEnv env("TARVIK_FOSSIL_COM1", std::to_string(line.door_fd()));
    auto connection = CallerConnection::Open(1, 9600);
    ASSERT_TRUE(connection);
    RelayLimits limits{std::chrono::steady_clock::now() + seconds(c.minutes_left_seconds),
                       seconds(c.idle_seconds), false, true};
    std::thread caller([&] {
      if (!c.caller_hangs_up) return;
      line.Send("straight through");
      line.ReadUntil("straight through");
      line.HangUp();
    });
    auto started = std::chrono::steady_clock::now();
    RelayEnd end = RunRelayed(*connection, "/bin/sh", {"-c", c.child}, ".", limits);
    caller.join();
    EXPECT_TRUE(end.started) << c.what;
    EXPECT_EQ(end.stopped, c.stopped) << c.what;
    EXPECT_EQ(end.line_lost, c.line_lost) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(8)) << c.what;
    if (c.caller_hangs_up) {
      EXPECT_EQ(line.received(), "straight through") << c.what;
      // The program's input was the line itself, not a relay's socket.
      struct stat st {};
      ASSERT_EQ(fstat(line.door_fd(), &st), 0);
      EXPECT_EQ(end.report, std::to_string(st.st_ino) + "\n");
    }
    if (std::string(c.what) == "time") {
      EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1900));
    }
  }
}

// What the line already gave up before the program started must reach it first, so such a
// line goes through the relay after all.
TEST(RelayedChild, BytesReadAheadStillReachTheProgram) {
  CallerLine line(CallerLine::kSocketPair);
  ScopedEnv env("TARVIK_FOSSIL_COM1", std::to_string(line.door_fd()));
  auto connection = CallerConnection::Open(1, 9600);
  ASSERT_TRUE(connection);
  line.Send("AB");
  ASSERT_EQ(connection->ReadByte(seconds(5)), 'A');
  RelayLimits limits{std::chrono::steady_clock::now() + std::chrono::minutes(5), seconds(10),
                     false, true};
  RelayEnd end = RunRelayed(*connection, "/bin/sh", {"-c", "head -c 1"}, ".", limits);
  EXPECT_TRUE(end.exited);
  line.ReadUntil("B");
  EXPECT_EQ(line.received(), "B");
}

TEST(RelayedChild, ProgramThatCannotStartIsReported) {
  CallerLine line(CallerLine::kSocketPair);
  ScopedEnv env("TARVIK_FOSSIL_COM1", std::to_string(line.door_fd()));
  auto connection = CallerConnection::Open(1, 9600);
  ASSERT_TRUE(connection);
  TempDir dir;
  RelayEnd end = RunRelayed(*connection, dir / "no-such-program", {}, ".", Limits(1));
  EXPECT_FALSE(end.started);
  EXPECT_NE(end.dos_error, 0);
}

}  // namespace
}  // namespace tarvik::test
