/*
 * Reads and writes a borrowed descriptor without touching its flags, choosing socket or plain
 * calls by what the constructor found. Every loss of the line ends in hung_up_, which is never
 * cleared here; after that reads give nothing and writes are discarded.
 */
#include "platform/line_io.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace tarvik {

LineIo::LineIo(int fd) : fd_(fd) {
  struct stat st {};
  is_socket_ = fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
  is_tty_ = isatty(fd) == 1;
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
  // Input is tested before any hang-up, so bytes that arrived ahead of the loss are still
  // delivered.
  if ((p.revents & POLLIN) == 0) {
    // No data but a hang-up or the peer's shutdown.
    hung_up_ = true;
    return 0;
  }
  ssize_t n = is_socket_ ? recv(fd_, buf, max, MSG_DONTWAIT) : read(fd_, buf, max);
  if (n > 0) return static_cast<std::size_t>(n);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
  // Either end of file (n is 0) or an error that waiting will not cure.
  hung_up_ = true;
  return 0;
}

std::size_t LineIo::WriteSome(const uint8_t* bytes, std::size_t n) {
  // Claims all bytes as taken, so a caller's queue empties instead of retrying forever.
  if (hung_up_) return n;
  for (;;) {
    ssize_t w =
        is_socket_ ? send(fd_, bytes, n, MSG_NOSIGNAL | MSG_DONTWAIT) : write(fd_, bytes, n);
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
    ssize_t w = is_socket_ ? send(fd_, bytes, n, MSG_NOSIGNAL) : write(fd_, bytes, n);
    if (w > 0) {
      bytes += w;
      n -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The board made the descriptor non-blocking: wait for room.
      pollfd p{fd_, POLLOUT, 0};
      // A timeout is no failure: the loop tries again, with no overall limit while the line lasts.
      if (poll(&p, 1, 1000) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        hung_up_ = true;
      }
      continue;
    }
    hung_up_ = true;
  }
}

void LineIo::Drain(int max_ms) {
  if (!is_tty_ || hung_up_) return;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
  int queued = 0;
  while (ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    // With no descriptors, poll is just a 10 ms sleep between looks at the output queue.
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
