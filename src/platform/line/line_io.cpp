#include "platform/line/line_io.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>

#include "platform/os/wait.h"

namespace tarvik {
namespace {

SendPatience g_patience = nullptr;

// How long one wait for room lasts before the patience is asked again.
constexpr int kRoomWaitMs = 500;

// The same terminal opened once more, so that its writes can be non-blocking without
// touching the flags of the descriptor the board shares with the door; -1 when it cannot be.
int OwnWriteDescriptor(int fd) {
  struct stat lent {
  }, own{};
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  int again = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (again < 0) return -1;
  if (fstat(fd, &lent) != 0 || fstat(again, &own) != 0 || lent.st_rdev != own.st_rdev) {
    close(again);
    return -1;
  }
  return again;
}

}  // namespace

void SetSendPatience(SendPatience patience) {
  g_patience = patience;
}

LineIo::LineIo(int fd) : fd_(fd) {
  struct stat st {};
  is_socket_ = fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
  is_tty_ = isatty(fd) == 1;
  int flags = fcntl(fd, F_GETFL);
  if (is_socket_ || (flags >= 0 && (flags & O_NONBLOCK) != 0)) {
    write_fd_ = fd;
  } else if (is_tty_) {
    write_fd_ = OwnWriteDescriptor(fd);
    own_write_fd_ = write_fd_ >= 0;
  }
}

LineIo::~LineIo() {
  if (own_write_fd_) close(write_fd_);
}

LineIo::LineIo(LineIo&& other) noexcept {
  *this = std::move(other);
}

LineIo& LineIo::operator=(LineIo&& other) noexcept {
  if (this == &other) return *this;
  if (own_write_fd_) close(write_fd_);
  fd_ = std::exchange(other.fd_, -1);
  write_fd_ = std::exchange(other.write_fd_, -1);
  own_write_fd_ = std::exchange(other.own_write_fd_, false);
  is_socket_ = other.is_socket_;
  is_tty_ = other.is_tty_;
  hung_up_ = other.hung_up_;
  return *this;
}

std::size_t LineIo::ReadAvailable(uint8_t* buf, std::size_t max) {
  if (hung_up_ || max == 0) return 0;
  pollfd p{fd_, POLLIN | POLLRDHUP, 0};
  int rc = poll(&p, 1, 0);
  if (rc <= 0) return 0;
  if ((p.revents & POLLNVAL) != 0) {
    hung_up_ = true;
    return 0;
  }
  if ((p.revents & POLLIN) == 0) {
    // No data but a hang-up or the peer's shutdown.
    hung_up_ = true;
    return 0;
  }
  ssize_t n = is_socket_ ? recv(fd_, buf, max, MSG_DONTWAIT) : read(fd_, buf, max);
  if (n > 0) return static_cast<std::size_t>(n);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
  hung_up_ = true;
  return 0;
}

std::size_t LineIo::WriteSome(const uint8_t* bytes, std::size_t n) {
  if (hung_up_ || n == 0) return n;
  for (;;) {
    ssize_t w = 0;
    if (is_socket_) {
      w = send(fd_, bytes, n, MSG_NOSIGNAL | MSG_DONTWAIT);
    } else if (write_fd_ >= 0) {
      w = write(write_fd_, bytes, n);
    } else {
      // A blocking descriptor that could not be had non-blocking: one byte when it has room
      // for at least one, which a write cannot block on.
      pollfd p{fd_, POLLOUT, 0};
      if (poll(&p, 1, 0) <= 0) return 0;
      if ((p.revents & POLLOUT) == 0) {
        hung_up_ = true;
        return n;
      }
      w = write(fd_, bytes, 1);
    }
    if (w >= 0) return static_cast<std::size_t>(w);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    // The line is gone; what was to be sent goes with it.
    hung_up_ = true;
    return n;
  }
}

void LineIo::WriteAll(const uint8_t* bytes, std::size_t n) {
  while (n > 0 && !hung_up_) {
    std::size_t taken = WriteSome(bytes, n);
    bytes += taken;
    n -= taken;
    if (taken > 0 || hung_up_) continue;
    // No room: a caller who stopped reading is waited for only as long as the patience lasts.
    if (g_patience != nullptr && !g_patience()) {
      hung_up_ = true;
      return;
    }
    WaitForOutput(write_fd_ >= 0 ? write_fd_ : fd_, kRoomWaitMs);
  }
}

void LineIo::Drain(int max_ms) {
  if (!is_tty_ || hung_up_) return;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
  int queued = 0;
  while (ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    poll(nullptr, 0, 10);
  }
}

int LineIo::ModemLines() {
  int lines = 0;
  if (!is_tty_ || ioctl(fd_, TIOCMGET, &lines) != 0) return -1;
  return lines;
}

bool LineIo::CarrierDetect() {
  int lines = ModemLines();
  return lines < 0 || (lines & TIOCM_CAR) != 0;
}

}  // namespace tarvik
