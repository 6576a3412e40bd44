#include "support/caller_line.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace tarvik::test {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

}  // namespace

CallerLine::CallerLine(Kind kind) {
  if (kind == kSocketPair) {
    int sv[2];
    Check(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) == 0, "socketpair");
    caller_fd_ = sv[0];
    door_fd_ = sv[1];
  } else if (kind == kTcpLoopback) {
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Check(listener >= 0, "socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    Check(bind(listener, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
              listen(listener, 1) == 0 &&
              getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0,
          "listen");
    caller_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Check(connect(caller_fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0, "connect");
    door_fd_ = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    Check(door_fd_ >= 0, "accept");
    close(listener);
  } else {
    caller_fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    Check(caller_fd_ >= 0 && grantpt(caller_fd_) == 0 && unlockpt(caller_fd_) == 0, "openpt");
    char name[128];
    Check(ptsname_r(caller_fd_, name, sizeof name) == 0, "ptsname");
    device_ = name;
    // Raw on the caller's side too, so bytes pass both ways unchanged.
    int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    Check(slave >= 0, "open slave");
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    // Held open so the caller's end does not read as hung up before the door opens it.
    door_fd_ = slave;
  }
}

CallerLine::~CallerLine() {
  CloseDoorEnd();
  if (caller_fd_ >= 0) close(caller_fd_);
}

void CallerLine::CloseDoorEnd() {
  if (door_fd_ >= 0) close(door_fd_);
  door_fd_ = -1;
}

void CallerLine::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = send(caller_fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK) n = write(caller_fd_, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::size_t CallerLine::SendFor(std::string_view bytes, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  int flags = fcntl(caller_fd_, F_GETFL);
  fcntl(caller_fd_, F_SETFL, flags | O_NONBLOCK);  // the test's own end, shared with no one
  std::size_t sent = 0;
  while (sent < bytes.size() && std::chrono::steady_clock::now() < deadline) {
    ssize_t n = write(caller_fd_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{caller_fd_, POLLOUT, 0};
      poll(&p, 1, 50);
    } else {
      break;
    }
  }
  fcntl(caller_fd_, F_SETFL, flags);
  return sent;
}

bool CallerLine::ReadSome(int timeout_ms) {
  if (ended_) return false;
  pollfd p{caller_fd_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  char buf[4096];
  ssize_t n = read(caller_fd_, buf, sizeof buf);
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  received_.append(buf, static_cast<std::size_t>(n));
  return true;
}

bool CallerLine::ReadUntil(std::string_view text, std::chrono::milliseconds limit,
                           std::size_t from) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (received_.size() < from || received_.find(text, from) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ended_) return false;
    ReadSome(static_cast<int>(left.count()));
  }
  return true;
}

void CallerLine::ReadFor(std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ended_) return;
    ReadSome(static_cast<int>(left.count()));
  }
}

void CallerLine::HangUp() {
  if (caller_fd_ >= 0) close(caller_fd_);
  caller_fd_ = -1;
  ended_ = true;
}

}  // namespace tarvik::test
