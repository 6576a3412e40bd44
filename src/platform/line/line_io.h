// A descriptor to the caller, used as it was found: its flags are never changed (a lent
// descriptor shares them with the board's own copy), reads never wait, writes never raise
// SIGPIPE and never block in the kernel: they wait for room in a poll, for as long as the
// line's patience lasts. The end of the file, EIO, a hang-up, the peer's shutdown or a write
// that ran out of patience is a lost carrier.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvik {

// Asked while a write waits for room: false gives the line up. Unset, writes wait as long as
// the line stays up.
using SendPatience = bool (*)();
void SetSendPatience(SendPatience patience);

// How long a line that is let go waits for a terminal to send what it was given: the last
// lines reach a slow caller, and a stalled line cannot hold the node much longer.
inline constexpr int kDrainMilliseconds = 2000;

class LineIo {
 public:
  LineIo() = default;
  explicit LineIo(int fd);
  ~LineIo();
  LineIo(LineIo&& other) noexcept;
  LineIo& operator=(LineIo&& other) noexcept;
  LineIo(const LineIo&) = delete;
  LineIo& operator=(const LineIo&) = delete;

  int fd() const { return fd_; }
  bool hung_up() const { return hung_up_; }
  // A caller who has taken nothing for too long is treated as gone.
  void MarkHungUp() { hung_up_ = true; }
  bool is_tty() const { return is_tty_; }
  bool is_socket() const { return is_socket_; }

  // What has arrived, at most max bytes, without waiting.
  std::size_t ReadAvailable(uint8_t* buf, std::size_t max);
  // Writes every byte, waiting for room; gives up when the line is gone or out of patience.
  void WriteAll(const uint8_t* bytes, std::size_t n);
  // Writes what the device takes now; the count taken.
  std::size_t WriteSome(const uint8_t* bytes, std::size_t n);
  // Waits, at most max_ms, until a terminal has sent what it was given.
  void Drain(int max_ms);
  // Carrier detect of a terminal that reports its modem lines; true when it reports none.
  bool CarrierDetect();
  // The modem lines as TIOCM bits, or -1 when the device reports none.
  int ModemLines();

 private:
  int fd_ = -1;
  // Where writes go: the descriptor itself when a write to it cannot block (a socket, which
  // takes MSG_DONTWAIT, or one already non-blocking); for a blocking terminal a second open
  // of the same device, non-blocking on its own, -1 when that could not be had.
  int write_fd_ = -1;
  bool own_write_fd_ = false;
  bool is_socket_ = false;
  bool is_tty_ = false;
  bool hung_up_ = false;
};

}  // namespace tarvik
