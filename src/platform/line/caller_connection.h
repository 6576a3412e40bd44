// The caller's line as a transfer program finds it: the way the door finds its port
// (TARVIK_FOSSIL_COMn, a descriptor "N" or "telnet:N" lent by the board, else the device named
// by TARVIK_COMn, which is also tried when the lent line does not work), used as it was found: a
// lent descriptor's flags are never changed, since the board holds a copy of it. On a telnet line
// the caller's telnet commands are dropped and 0xFF bytes are doubled on the way out.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

class LineCodec;
class LineIo;
class RawTerminalModes;

class CallerConnection {
 public:
  // The line of port 1 to 4 at `rate` bits per second (for a device; a lent line keeps its
  // rate). Null when no line can be found or opened.
  static std::unique_ptr<CallerConnection> Open(int port, uint16_t rate);
  ~CallerConnection();
  CallerConnection(const CallerConnection&) = delete;
  CallerConnection& operator=(const CallerConnection&) = delete;

  // The caller has hung up, or the line is otherwise gone.
  bool Lost() const;

  // Sends text to the caller, waiting for room at most `limit`; a caller who takes nothing
  // for that long counts as lost.
  void Send(std::string_view text, std::chrono::milliseconds limit = std::chrono::seconds(60));
  // The next byte the caller typed (an Enter sent as CR LF or CR NUL is one CR), waiting at
  // most `limit`; -1 when none came or the line is lost.
  int ReadByte(std::chrono::milliseconds limit);
  // Forgets what the caller typed ahead.
  void DiscardInput();

  // For the relay: the descriptor, its reader and writer, and the bytes already taken from
  // the line but not yet read (handed to the transfer program first).
  int fd() const;
  LineIo& io() { return *io_; }
  std::string TakePending();
  bool HasPending() const { return !pending_.empty(); }
  // Bytes cross it unchanged both ways: no telnet layer.
  bool Plain() const;
  // Bytes read from the line as data (telnet commands dropped), and data as bytes for the line.
  std::string Decode(std::span<const uint8_t> from_line);
  std::string Encode(std::string_view to_line) const;

 private:
  CallerConnection(int fd, bool telnet, bool owned);
  void Fill(std::chrono::milliseconds limit);

  std::unique_ptr<LineIo> io_;
  std::unique_ptr<RawTerminalModes> modes_;
  bool owned_;
  std::string pending_;  // decoded, not yet Enter-folded
  std::unique_ptr<LineCodec> codec_;
};

}  // namespace tarvik
