/*
 * Takes the two ends of a freshly made line and works the caller's side with poll, read and write.
 * Input goes through ReadSome into one growing buffer, which ReadUntil searches and ReadFor merely
 * fills. End of file or a read error sets a flag that stops later reads, while failed writes leave
 * that flag alone.
 */
#include "support/caller_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "common/line_ends.h"

namespace tarvik::test {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

}  // namespace

CallerLine::CallerLine(Kind kind) {
  LineEnds ends;
  if (kind == kSocketPair) {
    Check(MakeSocketPairLine(&ends), "socketpair");
  } else if (kind == kTcpLoopback) {
    Check(MakeLoopbackLine(&ends), "loopback connection");
  } else {
    Check(MakePseudoTerminalLine(&ends), "pseudo-terminal");
  }
  caller_fd_ = ends.caller;
  door_fd_ = ends.program;
  device_ = ends.device;
  // The descriptors are copied out before this call, and from here on this object closes them.
  ends.Release();
}

CallerLine::~CallerLine() {
  CloseDoorEnd();
  if (caller_fd_ >= 0) close(caller_fd_);
}

void CallerLine::CloseDoorEnd() {
  if (door_fd_ >= 0) close(door_fd_);
  // The -1 lets the destructor call this again: a second close of the same number could hit a
  // descriptor opened since.
  door_fd_ = -1;
}

void CallerLine::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL keeps a closed far end from killing the test with SIGPIPE. A pseudo-terminal is
    // no socket, so send fails there with ENOTSOCK and write takes over.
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
      // Waits in slices of at most 50 ms, so the deadline is looked at again even when the line
      // never drains.
      poll(&p, 1, 50);
    } else {
      break;
    }
  }
  // Puts blocking mode back, which Send relies on to wait for room.
  fcntl(caller_fd_, F_SETFL, flags);
  return sent;
}

bool CallerLine::ReadSome(int timeout_ms) {
  if (ended_) return false;
  pollfd p{caller_fd_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  char buf[4096];
  ssize_t n = read(caller_fd_, buf, sizeof buf);
  // An error counts as the end too: on Linux, a pseudo-terminal's master reads EIO rather than
  // zero once the far end is closed.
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
  // Searches again from `from` after each read, so a text split over two reads is found. The
  // buffer is checked before the flag, so text that came before the end still counts.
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
  // poll skips a negative descriptor, so without the flag ReadFor would sit out its whole limit.
  ended_ = true;
}

}  // namespace tarvik::test
