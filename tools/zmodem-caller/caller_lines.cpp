#include "caller_lines.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "platform/line_ends.h"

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

bool MakePty(int* ours, int* held, std::string* device) {
  LineEnds ends;
  if (!MakePseudoTerminalLine(&ends)) return false;
  *ours = ends.caller;
  *held = ends.program;
  *device = ends.device;
  ends.Release();
  return true;
}

bool MakeLine(bool telnet, int* ours, int* theirs) {
  LineEnds ends;
  if (!(telnet ? MakeLoopbackLine(&ends) : MakeSocketPairLine(&ends))) return false;
  *ours = ends.caller;
  *theirs = ends.program;
  ends.Release();
  return true;
}

}  // namespace tarvik::zcaller
