// The caller's end of a real line for tests of the door channel: a socket pair, a telnet
// connection on loopback, or a pseudo-terminal. The door's end is a descriptor (lent to the
// door in FOSSIL mode) or a device path (opened by the door in direct mode).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tarvik::test {

class CallerLine {
 public:
  enum Kind { kSocketPair, kTcpLoopback, kPseudoTerminal };
  explicit CallerLine(Kind kind);
  ~CallerLine();
  CallerLine(const CallerLine&) = delete;
  CallerLine& operator=(const CallerLine&) = delete;

  // The door's end: a descriptor. For a pseudo-terminal the door opens the device by name;
  // this descriptor only keeps the terminal's far end open.
  int door_fd() const { return door_fd_; }
  // The device the door opens in direct mode (pseudo-terminal only).
  const std::string& device() const { return device_; }
  // Closes the test's copy of the door's end, e.g. once a child process has it.
  void CloseDoorEnd();

  void Send(std::string_view bytes);
  // Sends what the door takes within `limit`, never blocking longer; the count sent.
  std::size_t SendFor(std::string_view bytes, std::chrono::milliseconds limit);
  // Reads until `text` has been received at or after position `from` of received() (or the
  // time passes, or the door's end is gone); true when it came. Everything received stays
  // in received().
  bool ReadUntil(std::string_view text, std::chrono::milliseconds limit = std::chrono::seconds(10),
                 std::size_t from = 0);
  // Reads whatever arrives within `limit`.
  void ReadFor(std::chrono::milliseconds limit);
  // True once the door's end is closed for good (end of file or hang-up).
  bool Ended() const { return ended_; }
  void HangUp();

  const std::string& received() const { return received_; }
  void ClearReceived() { received_.clear(); }

 private:
  bool ReadSome(int timeout_ms);

  int caller_fd_ = -1;
  int door_fd_ = -1;
  std::string device_;
  std::string received_;
  bool ended_ = false;
};

}  // namespace tarvik::test
