#include "caller_lines.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "common/line_ends.h"

namespace tarvik::zcaller {

namespace {

constexpr uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250,
                  kSe = 240;
constexpr uint8_t kBinary = 0, kEcho = 1, kSuppressGoAhead = 3;

bool SendAll(int fd, const uint8_t* bytes, std::size_t n) {
  while (n > 0) {
    ssize_t sent = send(fd, bytes, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes += sent;
    n -= static_cast<std::size_t>(sent);
  }
  return true;
}

// Length of the telnet command at the start of `b` (n bytes): 0 when `b` starts with data,
// -1 when the command is not complete yet.
int CommandLength(const uint8_t* b, std::size_t n) {
  if (n == 0) return -1;
  if (b[0] != kIac) return 0;
  if (n < 2) return -1;
  if (b[1] >= kWill) return n < 3 ? -1 : 3;
  if (b[1] != kSb) return 2;
  for (std::size_t i = 2; i + 1 < n; ++i) {
    if (b[i] == kIac && b[i + 1] == kSe) return static_cast<int>(i + 2);
  }
  return -1;
}

}  // namespace

// As a board does before it starts a door: binary both ways, no go-ahead, and the server
// echoing, which puts a telnet client in character mode, so that a menu key needs no Enter
// and 0xFF is doubled both ways. The client's own requests are refused (but its offer to
// suppress go-ahead is taken); its answers are
// taken off the line before the program gets it, and its first data byte ends the wait.
bool NegotiateAsBoard(int fd) {
  const uint8_t offer[] = {kIac, kWill, kBinary,          kIac, kDo,   kBinary,
                           kIac, kWill, kSuppressGoAhead, kIac, kWill, kEcho};
  if (!SendAll(fd, offer, sizeof offer)) return false;
  int answers_due = 4;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (answers_due > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    uint8_t b[256];
    ssize_t n = recv(fd, b, sizeof b, MSG_PEEK);
    if (n <= 0) return false;
    int length = CommandLength(b, static_cast<std::size_t>(n));
    if (length == 0) break;  // the caller is typing: the program reads it
    if (length < 0) {
      if (static_cast<std::size_t>(n) == sizeof b) return false;  // no end in sight
      usleep(10000);  // the rest is on its way
      continue;
    }
    recv(fd, b, static_cast<std::size_t>(length), 0);
    if (length != 3) continue;
    uint8_t verb = b[1], option = b[2];
    bool answer = option == kBinary || ((option == kSuppressGoAhead || option == kEcho) &&
                                        (verb == kDo || verb == kDont));
    if (answer) {
      --answers_due;
    } else if (option == kSuppressGoAhead && verb == kWill) {
      const uint8_t agreed[] = {kIac, kDo, option};
      if (!SendAll(fd, agreed, sizeof agreed)) return false;
    } else if (verb == kDo || verb == kWill) {
      const uint8_t refusal[] = {kIac, verb == kDo ? kWont : kDont, option};
      if (!SendAll(fd, refusal, sizeof refusal)) return false;
    }
  }
  return true;
}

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
  return *theirs >= 0 && NegotiateAsBoard(*theirs);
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
