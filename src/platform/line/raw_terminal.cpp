#include "platform/line/raw_terminal.h"

#include <unistd.h>

namespace tarvik {

RawTerminalModes::RawTerminalModes(int fd) : fd_(fd) {
  if (isatty(fd) != 1 || tcgetattr(fd, &found_) != 0) return;
  restore_ = true;
  termios raw = found_;
  cfmakeraw(&raw);
  raw.c_cflag = found_.c_cflag;  // the line's own settings stay until the rate is set
  raw.c_cflag |= CREAD;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);
}

RawTerminalModes::~RawTerminalModes() {
  if (restore_) tcsetattr(fd_, TCSADRAIN, &found_);
}

}  // namespace tarvik
