/*
 * Drives the serial library against pseudo-terminals: a TARVIK_COMn variable names the device,
 * SerialOpen takes port n, and the test plays the caller at the other end. The library object is
 * shared by the tests, so a port opened in one is closed there before the next. Bytes arrive
 * asynchronously, so reads are preceded by a bounded wait.
 */
#include "platform/line/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/caller_line.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

// Gives up after 200 rounds of at most 10 ms, about two seconds. Peeking comes before polling, so
// a byte that is already there costs no wait, and it stays there for the caller to fetch.
bool WaitForByte(SerialLibrary& serial, int16_t port, uint8_t& byte) {
  for (int i = 0; i < 200; ++i) {
    if (serial.SerialPeek(port, byte)) return true;
    pollfd p{serial.WaitHandle(port), POLLIN, 0};
    poll(&p, 1, 10);
  }
  return false;
}

TEST(SerialPort, RefusesWhatItCannotSetUp) {
  TempDir dir;
  dir.Write("plain", "x");
  SerialLibrary& serial = SystemSerialLibrary();
  ScopedEnv missing("TARVIK_COM1", dir / "missing");
  ScopedEnv plain("TARVIK_COM2", dir / "plain");
  CallerLine line(CallerLine::kPseudoTerminal);
  ScopedEnv pty("TARVIK_COM3", line.device());
  EXPECT_FALSE(serial.SerialOpen(0, 2400, 'N', 8, 1, 128, 4096, true));
  EXPECT_FALSE(serial.SerialOpen(5, 2400, 'N', 8, 1, 128, 4096, true));
  EXPECT_FALSE(serial.SerialOpen(1, 2400, 'N', 8, 1, 128, 4096, true));
  EXPECT_FALSE(serial.SerialOpen(2, 2400, 'N', 8, 1, 128, 4096, true));
  // The device is usable here; the speed is what fails, as termios has no constant between B9600
  // and B19200.
  EXPECT_FALSE(serial.SerialOpen(3, 14400, 'N', 8, 1, 128, 4096, true));
  EXPECT_EQ(serial.SerialModemStatus(3), 0);
}

TEST(SerialPort, PseudoTerminalBecomesARawLineWhateverItsModes) {
  CallerLine line(CallerLine::kPseudoTerminal);
  termios found{};
  ASSERT_EQ(tcgetattr(line.door_fd(), &found), 0);
  // Each mode starts out opposite to what the checks after the open expect, so none can pass by
  // luck. door_fd() refers to the same terminal, so it shows what the open changed.
  found.c_lflag |= ICANON | ECHO | ISIG;
  found.c_cflag |= PARENB | CSTOPB | HUPCL;
  cfsetspeed(&found, B9600);
  ASSERT_EQ(tcsetattr(line.door_fd(), TCSANOW, &found), 0);

  ScopedEnv env("TARVIK_COM3", line.device());
  SerialLibrary& serial = SystemSerialLibrary();
  ASSERT_TRUE(serial.SerialOpen(3, 2400, 'N', 8, 1, 128, 4096, true));
  termios t{};
  ASSERT_EQ(tcgetattr(line.door_fd(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B2400));
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | HUPCL), 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_NE(serial.SerialModemStatus(3) & kCarrierDetect, 0);

  line.Send("hi");
  uint8_t byte = 0;
  ASSERT_TRUE(WaitForByte(serial, 3, byte));
  EXPECT_EQ(byte, 'h');
  EXPECT_TRUE(serial.SerialPeek(3, byte));
  EXPECT_EQ(byte, 'h');  // a look leaves it waiting
  EXPECT_TRUE(serial.SerialGet(3, byte));
  ASSERT_TRUE(WaitForByte(serial, 3, byte));
  EXPECT_TRUE(serial.SerialGet(3, byte));
  EXPECT_EQ(byte, 'i');
  EXPECT_FALSE(serial.SerialGet(3, byte));
  EXPECT_EQ(byte, 0xFF);

  const std::string sent("ok\xff\n");
  // With output processing left on, the line feed would reach the caller as CR LF.
  EXPECT_EQ(serial.SerialWrite(3, reinterpret_cast<const uint8_t*>(sent.data()), sent.size()), 4u);
  EXPECT_TRUE(line.ReadUntil("ok\xff\n"));
  line.Send("block");
  ASSERT_TRUE(WaitForByte(serial, 3, byte));
  // The wait ends at the first byte; the pause lets the rest of "block" arrive, since one read
  // must return all five.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  uint8_t got[16];
  std::size_t n = serial.SerialRead(3, got, sizeof got);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got), n), "block");
  serial.SerialClose(3, false);
  EXPECT_EQ(serial.SerialModemStatus(3), 0);
}

TEST(SerialPort, HangUpIsALostCarrier) {
  CallerLine line(CallerLine::kPseudoTerminal);
  ScopedEnv env("TARVIK_COM4", line.device());
  SerialLibrary& serial = SystemSerialLibrary();
  ASSERT_TRUE(serial.SerialOpen(4, 38400, 'N', 8, 1, 128, 4096, true));
  line.CloseDoorEnd();
  line.HangUp();
  EXPECT_EQ(serial.SerialModemStatus(4) & kCarrierDetect, 0);
  const uint8_t x = 'x';
  EXPECT_EQ(serial.SerialWrite(4, &x, 1), 1u);  // the byte goes with the line
  serial.CloseAll();
  EXPECT_EQ(serial.WaitHandle(4), -1);
}

TEST(SerialPort, DeviceNeverBecomesTheControllingTerminal) {
  CallerLine line(CallerLine::kPseudoTerminal);
  ScopedEnv env("TARVIK_COM1", line.device());
  // setsid fails for a process group leader, which a fresh child never is, and the test runner
  // keeps its own session.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A new session has no controlling terminal; opening a terminal would make it one.
    setsid();
    bool opened = SystemSerialLibrary().SerialOpen(1, 2400, 'N', 8, 1, 128, 4096, true);
    // /dev/tty opens only for a process that has a controlling terminal, so failure is the wanted
    // result.
    bool controlling = open("/dev/tty", O_RDWR | O_NOCTTY) >= 0;
    // The exit status carries the verdict, since a failed expectation in the child would not reach
    // the parent; _exit skips the runner's exit handlers.
    _exit(opened && !controlling ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace tarvik::test
