// Both ends of a line made on this machine, for the programs that play the caller (the tests,
// the demo and the scripted ZMODEM caller): the caller's end, and the end a door or transfer
// program gets, lent as a descriptor or opened by the device's name. Every descriptor is
// close-on-exec; a child that is to inherit one is given a copy.
#pragma once

#include <string>

namespace tarvik {

struct LineEnds {
  LineEnds() = default;
  ~LineEnds();
  LineEnds(LineEnds&& other) noexcept;
  LineEnds& operator=(LineEnds&& other) noexcept;
  LineEnds(const LineEnds&) = delete;
  LineEnds& operator=(const LineEnds&) = delete;

  // Gives up the descriptors, which the caller then closes.
  void Release();

  int caller = -1;
  // A socket's far end; for a pseudo-terminal the device held open, raw, so that the line does
  // not read as hung up before the program opens `device`.
  int program = -1;
  std::string device;  // a pseudo-terminal's device, empty for a socket
};

// A socket pair; nothing when it cannot be made.
bool MakeSocketPairLine(LineEnds* ends);
// A TCP connection on the loopback address, as a telnet caller's is.
bool MakeLoopbackLine(LineEnds* ends);
// A pseudo-terminal, raw on both sides so that bytes pass unchanged.
bool MakePseudoTerminalLine(LineEnds* ends);

}  // namespace tarvik
