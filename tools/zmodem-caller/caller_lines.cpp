#include "caller_lines.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace tarvik::zcaller {

// One telnet client on the loopback port; its connection is the program's line.
bool AcceptCaller(int port, int* theirs) {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener, 1) != 0) {
    return false;
  }
  std::printf("Waiting for a telnet caller on 127.0.0.1 port %d ...\n", port);
  std::fflush(stdout);
  *theirs = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  close(listener);
  return *theirs >= 0;
}

// A pseudo-terminal the program opens by name as its serial device; *held keeps the device
// from hanging up before the program has opened it.
bool MakePty(int* ours, int* held, std::string* device) {
  *ours = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (*ours < 0 || grantpt(*ours) != 0 || unlockpt(*ours) != 0) return false;
  *device = ptsname(*ours);
  *held = open(device->c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  if (*held < 0 || tcgetattr(*held, &t) != 0) return false;
  cfmakeraw(&t);
  return tcsetattr(*held, TCSANOW, &t) == 0;
}

bool MakeLine(bool telnet, int* ours, int* theirs) {
  if (!telnet) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return false;
    *ours = sv[0];
    *theirs = sv[1];
    return true;
  }
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    return false;
  }
  *ours = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (*ours < 0 || connect(*ours, reinterpret_cast<sockaddr*>(&addr), len) != 0) return false;
  *theirs = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  close(listener);
  return *theirs >= 0;
}

}  // namespace tarvik::zcaller
