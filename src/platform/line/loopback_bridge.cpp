/*
 * Joins the caller's lent line to an emulator that connects over loopback TCP. Listen comes first
 * and returns the port to connect to; repeated Pump calls then accept one connection and copy
 * bytes both ways. On a telnet line, input is decoded and output escaped. Two flags record the
 * end: caller_gone_ for the line and gone_ for the emulator's connection, which is not replaced
 * once closed.
 */
#include "platform/line/loopback_bridge.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <string>

#include "platform/line/line_io.h"
#include "platform/line/raw_terminal.h"
#include "platform/line/telnet_codec.h"

namespace tarvik {

constexpr std::size_t kChunk = 4096;

// The board negotiated already: the caller's telnet commands are dropped, nothing is answered.
struct LoopbackBridge::Telnet {
  TelnetDecoder decoder;
};

LoopbackBridge::LoopbackBridge(LentLine line)
    : line_(line),
      line_io_(std::make_unique<LineIo>(line.fd)),
      modes_(std::make_unique<RawTerminalModes>(line.fd)) {
  if (line_.telnet) telnet_ = std::make_unique<Telnet>();
}

LoopbackBridge::~LoopbackBridge() {
  CloseConnection();
  if (listen_fd_ >= 0) close(listen_fd_);
}

uint16_t LoopbackBridge::Listen() {
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back below.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listen_fd_, 1) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    return 0;
  }
  return ntohs(addr.sin_port);
}

void LoopbackBridge::Pump(int timeout_ms) {
  // poll skips entries whose descriptor is -1 and leaves their revents at 0.
  pollfd fds[2] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}};
  if (conn_fd_ >= 0) {
    fds[0].fd = conn_fd_;
    // The caller is watched only while the emulator is connected; earlier input waits in the
    // kernel.
    if (!caller_gone_) fds[1].fd = line_.fd;
  } else if (!gone_) {
    // After the connection has ended nothing is watched, and Pump just waits out its timeout.
    fds[0].fd = listen_fd_;
  }
  if (poll(fds, 2, timeout_ms) <= 0) return;
  if (conn_fd_ < 0) {
    if (fds[0].revents != 0) Accept();
    return;
  }
  // This may close the connection. FromEmulator's recv then fails on descriptor -1, and
  // CloseConnection returns at once.
  if (fds[1].revents != 0) FromCaller();
  if (fds[0].revents != 0) FromEmulator();
}

void LoopbackBridge::Accept() {
  // One connection: the emulator's. Anything else on the loopback port waits unanswered.
  conn_fd_ = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (conn_fd_ < 0) return;
  int one = 1;
  // Keystrokes are small writes; without TCP_NODELAY they could be held back to be merged.
  setsockopt(conn_fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  close(listen_fd_);
  listen_fd_ = -1;
}

void LoopbackBridge::WriteToLine(const uint8_t* bytes, std::size_t n) {
  line_io_->WriteAll(bytes, n);
  if (line_io_->hung_up()) caller_gone_ = true;
}

void LoopbackBridge::FromCaller() {
  uint8_t buf[kChunk];
  std::size_t n = line_io_->ReadAvailable(buf, sizeof buf);
  if (line_io_->hung_up()) {
    // The caller is gone: the emulator sees its connection drop, as a modem loses carrier.
    caller_gone_ = true;
    CloseConnection();
    return;
  }
  if (telnet_) {
    std::string data;
    telnet_->decoder.Decode({buf, n}, &data);
    // The temporary LineIo borrows the socket: it writes through the same descriptor and does not
    // close it.
    LineIo(conn_fd_).WriteAll(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  } else {
    LineIo(conn_fd_).WriteAll(buf, n);
  }
}

void LoopbackBridge::FromEmulator() {
  uint8_t buf[kChunk];
  ssize_t n = recv(conn_fd_, buf, sizeof buf, MSG_DONTWAIT);
  // 0 means the emulator closed its side; EAGAIN and EINTR are passing conditions that keep the
  // connection.
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    CloseConnection();
    return;
  }
  if (n > 0) ToCaller(buf, static_cast<std::size_t>(n));
}

void LoopbackBridge::ToCaller(const uint8_t* bytes, std::size_t n) {
  // Once the caller is gone, the emulator's output is still read but dropped here.
  if (caller_gone_) return;
  if (telnet_) {
    std::string escaped;
    TelnetEscape({bytes, n}, &escaped);
    WriteToLine(reinterpret_cast<const uint8_t*>(escaped.data()), escaped.size());
  } else {
    WriteToLine(bytes, n);
  }
}

void LoopbackBridge::CloseConnection() {
  if (conn_fd_ < 0) return;
  close(conn_fd_);
  conn_fd_ = -1;
  // Set only when a connection existed, so closing before the first accept does not stop Pump from
  // listening.
  gone_ = true;
}

}  // namespace tarvik
