// Carries the caller's line to an emulator's serial port: the emulator connects to a port on
// the loopback address, and every byte goes across unchanged, or, for a telnet line, with the
// telnet commands taken out of what the caller sends and 0xFF doubled in what he receives.
// The line is used as it was lent: its flags never change, a terminal gets its modes back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/line/lent_line.h"

namespace tarvik {

class LineIo;
class RawTerminalModes;

class LoopbackBridge {
 public:
  explicit LoopbackBridge(LentLine line);
  ~LoopbackBridge();
  LoopbackBridge(const LoopbackBridge&) = delete;
  LoopbackBridge& operator=(const LoopbackBridge&) = delete;

  // Listens on 127.0.0.1 at a port the system picks; 0 when it cannot.
  uint16_t Listen();
  // Waits at most timeout_ms for bytes or the emulator's connection, then carries what came.
  void Pump(int timeout_ms);
  // The emulator connected and has closed its end since.
  bool emulator_gone() const { return gone_; }

 private:
  struct Telnet;
  void Accept();
  void FromCaller();
  void FromEmulator();
  void ToCaller(const uint8_t* bytes, std::size_t n);
  void WriteToLine(const uint8_t* bytes, std::size_t n);
  void CloseConnection();

  LentLine line_;
  std::unique_ptr<LineIo> line_io_;
  int listen_fd_ = -1;
  int conn_fd_ = -1;
  bool gone_ = false;
  bool caller_gone_ = false;
  // The lent terminal, if it is one, is raw while bridged and given back as found.
  std::unique_ptr<RawTerminalModes> modes_;
  std::unique_ptr<Telnet> telnet_;
};

}  // namespace tarvik
