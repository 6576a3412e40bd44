#include "platform/line/fossil_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/caller_line.h"
#include "support/recording_console.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

// Waits, at most two seconds, until the port has a character for the door.
bool WaitForCharacter(FossilDriver& fossil, uint16_t port) {
  for (int i = 0; i < 200; ++i) {
    if (fossil.LookAhead(port) != kFossilNothingWaiting) return true;
    pollfd p{fossil.WaitHandle(port), POLLIN, 0};
    poll(&p, 1, 10);
  }
  return false;
}

// The next `count` characters, fewer when they do not come.
std::string Receive(FossilDriver& fossil, uint16_t port, std::size_t count) {
  std::string got;
  while (got.size() < count && WaitForCharacter(fossil, port)) {
    got.push_back(static_cast<char>(fossil.Receive(port)));
  }
  return got;
}

TEST(FossilPort, LentDescriptorForms) {
  EXPECT_EQ(ParseLentLine("7")->fd, 7);
  EXPECT_FALSE(ParseLentLine("7")->telnet);
  EXPECT_EQ(ParseLentLine("telnet:12")->fd, 12);
  EXPECT_TRUE(ParseLentLine("telnet:12")->telnet);
  for (const char* bad : {"", "telnet:", "-1", "x7", "7 ", "TELNET:7", "12345678901"}) {
    EXPECT_FALSE(ParseLentLine(bad).has_value()) << bad;
  }
}

TEST(FossilPort, ServesOnlyAPortLentReadWrite) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const std::string cases[] = {"", "abc", "987", std::to_string(pipe_fds[0])};
  for (const std::string& value : cases) {
    ScopedEnv env("TARVIK_FOSSIL_COM4", value);
    EXPECT_NE(SystemFossil().Init(3), kFossilSignature) << value;
  }
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

TEST(FossilPort, SocketPairCarriesBytesUnchangedUntilThePeerCloses) {
  RecordingConsole console;
  CallerLine line(CallerLine::kSocketPair);
  int flags = fcntl(line.door_fd(), F_GETFL);
  ScopedEnv env("TARVIK_FOSSIL_COM2", std::to_string(line.door_fd()));
  FossilDriver& fossil = SystemFossil();
  ASSERT_EQ(fossil.Init(1), kFossilSignature);
  fossil.SetLine(0x03, 1);
  EXPECT_NE(fossil.Status(1) & kCarrierDetect, 0);
  EXPECT_EQ(fossil.LookAhead(1), kFossilNothingWaiting);

  const std::string typed("h\xffi\r\n\0", 6);
  line.Send(typed);
  EXPECT_EQ(Receive(fossil, 1, 6), typed);
  const std::string sent("a\xff\n\r");
  fossil.SendBlock(reinterpret_cast<const uint8_t*>(sent.data()), sent.size(), 1);
  EXPECT_TRUE(line.ReadUntil("a\xff\n\r"));
  EXPECT_EQ(line.received(), "a\xff\n\r");
  // The board's copy of the descriptor shares its flags: they stay as they were.
  EXPECT_EQ(fcntl(line.door_fd(), F_GETFL), flags);

  line.HangUp();
  EXPECT_EQ(fossil.Status(1) & kCarrierDetect, 0);
  const uint8_t x = 'x';
  fossil.SendBlock(&x, 1, 1);  // no SIGPIPE
  fossil.DeInit(1);
}

TEST(FossilPort, TelnetConnectionHidesTheProtocol) {
  RecordingConsole console;
  CallerLine line(CallerLine::kTcpLoopback);
  ScopedEnv env("TARVIK_FOSSIL_COM1", "telnet:" + std::to_string(line.door_fd()));
  FossilDriver& fossil = SystemFossil();
  ASSERT_EQ(fossil.Init(0), kFossilSignature);

  // CR LF and CR NUL are one Enter each; commands, a negotiation and a window-size report
  // disappear; IAC IAC is a 0xFF.
  line.Send(std::string("ab\r\ncd\r\0e", 9) + "\xff\xfd\x01" + "\xff\xfa\x1f" +
            std::string("\0\x50\0\x18", 4) + "\xff\xf0" + "f\xff\xff" + "\xff\xf1" + "\r");
  EXPECT_EQ(Receive(fossil, 0, 10), "ab\rcd\ref\xff\r");
  // A CR is delivered at once; the LF that follows in a later segment is still dropped.
  line.Send("\ng\r\r");
  EXPECT_EQ(Receive(fossil, 0, 3), "g\r\r");
  EXPECT_EQ(fossil.LookAhead(0), kFossilNothingWaiting);

  // Nothing was answered: the caller receives only what the door sends, 0xFF doubled.
  const std::string sent("x\xff\n\r");
  fossil.SendBlock(reinterpret_cast<const uint8_t*>(sent.data()), sent.size(), 0);
  line.ReadFor(std::chrono::milliseconds(200));
  EXPECT_EQ(line.received(), "x\xff\xff\n\r");

  line.HangUp();
  EXPECT_EQ(fossil.Status(0) & kCarrierDetect, 0);
  fossil.DeInit(0);
}

TEST(FossilPort, LentTerminalGetsItsModesBack) {
  CallerLine line(CallerLine::kPseudoTerminal);
  int fd = line.door_fd();
  termios cooked{};
  ASSERT_EQ(tcgetattr(fd, &cooked), 0);
  cooked.c_lflag |= ICANON | ECHO;
  ASSERT_EQ(tcsetattr(fd, TCSANOW, &cooked), 0);
  ScopedEnv env("TARVIK_FOSSIL_COM3", std::to_string(fd));
  FossilDriver& fossil = SystemFossil();
  ASSERT_EQ(fossil.Init(2), kFossilSignature);
  termios during{};
  tcgetattr(fd, &during);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);  // characters come one by one, unechoed
  line.Send("k");
  EXPECT_EQ(Receive(fossil, 2, 1), "k");
  fossil.DeInit(2);
  termios after{};
  tcgetattr(fd, &after);
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
}

}  // namespace
}  // namespace tarvik::test
