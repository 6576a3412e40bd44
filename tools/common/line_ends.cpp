#include "common/line_ends.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <utility>

namespace tarvik {

LineEnds::~LineEnds() {
  if (caller >= 0) close(caller);
  if (program >= 0) close(program);
}

LineEnds::LineEnds(LineEnds&& other) noexcept
    : caller(std::exchange(other.caller, -1)),
      program(std::exchange(other.program, -1)),
      device(std::move(other.device)) {}

LineEnds& LineEnds::operator=(LineEnds&& other) noexcept {
  if (this != &other) {
    LineEnds old(std::move(*this));
    caller = std::exchange(other.caller, -1);
    program = std::exchange(other.program, -1);
    device = std::move(other.device);
  }
  return *this;
}

void LineEnds::Release() {
  caller = -1;
  program = -1;
}

bool MakeSocketPairLine(LineEnds* ends) {
  LineEnds made;
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return false;
  made.caller = sv[0];
  made.program = sv[1];
  *ends = std::move(made);
  return true;
}

bool MakeLoopbackLine(LineEnds* ends) {
  LineEnds made;
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bool listening = bind(listener, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
                   listen(listener, 1) == 0 &&
                   getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
  if (listening) {
    made.caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (made.caller >= 0 && connect(made.caller, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
      made.program = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    }
  }
  close(listener);
  if (made.program < 0) return false;
  *ends = std::move(made);
  return true;
}

bool MakePseudoTerminalLine(LineEnds* ends) {
  LineEnds made;
  made.caller = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (made.caller < 0 || grantpt(made.caller) != 0 || unlockpt(made.caller) != 0) return false;
  char name[128];
  if (ptsname_r(made.caller, name, sizeof name) != 0) return false;
  made.device = name;
  made.program = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  if (made.program < 0 || tcgetattr(made.program, &t) != 0) return false;
  cfmakeraw(&t);
  if (tcsetattr(made.program, TCSANOW, &t) != 0) return false;
  *ends = std::move(made);
  return true;
}

}  // namespace tarvik
