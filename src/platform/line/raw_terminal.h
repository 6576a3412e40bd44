// A terminal lent by the board, made a raw 8-bit line for as long as the program uses it and
// given back in the modes it was found in. Anything that is not a terminal is left alone.
#pragma once

#include <termios.h>

namespace tarvik {

class RawTerminalModes {
 public:
  explicit RawTerminalModes(int fd);
  ~RawTerminalModes();
  RawTerminalModes(const RawTerminalModes&) = delete;
  RawTerminalModes& operator=(const RawTerminalModes&) = delete;

 private:
  int fd_;
  termios found_{};
  bool restore_ = false;
};

}  // namespace tarvik
