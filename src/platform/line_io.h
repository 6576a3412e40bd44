// A descriptor to the caller, used as it was found: its flags are never changed (a lent
// descriptor shares them with the board's own copy), reads never wait, writes never raise
// SIGPIPE. The end of the file, EIO, a hang-up or the peer's shutdown is a lost carrier.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvik {

class LineIo {
 public:
  LineIo() = default;
  explicit LineIo(int fd);

  int fd() const { return fd_; }
  bool hung_up() const { return hung_up_; }
  // A caller who has taken nothing for too long is treated as gone.
  void MarkHungUp() { hung_up_ = true; }
  bool is_tty() const { return is_tty_; }

  // What has arrived, at most max bytes, without waiting.
  std::size_t ReadAvailable(uint8_t* buf, std::size_t max);
  // Writes every byte, waiting for room; gives up when the line is gone.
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
  bool is_socket_ = false;
  bool is_tty_ = false;
  bool hung_up_ = false;
};

}  // namespace tarvik
