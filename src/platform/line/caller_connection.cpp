/*
 * Carries bytes between a transfer program and the caller over a lent descriptor or a serial
 * device opened here. Input goes from LineIo through the codec into pending_, from which ReadByte
 * takes single bytes and TakePending takes everything. Output is encoded first and then written as
 * room appears. Waits run against a steady-clock deadline, and a hang-up recorded in LineIo ends
 * them.
 */
#include "platform/line/caller_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/line/lent_line.h"
#include "platform/line/line_io.h"
#include "platform/line/raw_terminal.h"
#include "platform/line/serial_device.h"
#include "platform/line/telnet_codec.h"
#include "platform/os/stop_signals.h"

namespace tarvik {

namespace {

// Clamps at 0 because poll takes a negative timeout as an endless wait.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

std::unique_ptr<CallerConnection> CallerConnection::Open(int port, uint16_t rate) {
  if (port < 1 || port > 4) return nullptr;
  // As for the door: a lent line that is malformed, closed or not open both ways is no line,
  // and the serial device is tried instead.
  if (std::optional<LentLine> lent = UsableLentLine(port)) {
    // Not owned: the destructor puts the terminal modes back and leaves the descriptor open.
    return std::unique_ptr<CallerConnection>(new CallerConnection(lent->fd, lent->telnet, false));
  }
  auto speed = SpeedForRate(rate);
  // A rate without a matching speed opens the device at 38400.
  int fd = OpenSerialLine(SerialDevicePath(port), speed ? *speed : B38400, 'N', 8, 1);
  if (fd < 0) return nullptr;
  return std::unique_ptr<CallerConnection>(new CallerConnection(fd, false, true));
}

CallerConnection::CallerConnection(int fd, bool telnet, bool owned)
    : io_(std::make_unique<LineIo>(fd)),
      modes_(owned ? nullptr : std::make_unique<RawTerminalModes>(fd)),
      owned_(owned),
      codec_(std::make_unique<LineCodec>(telnet)) {}

CallerConnection::~CallerConnection() {
  // Output drains before the modes change back, and the descriptor closes last because draining
  // still uses it.
  io_->Drain(kDrainMilliseconds);
  modes_.reset();
  if (owned_) close(io_->fd());
}

bool CallerConnection::Lost() const {
  return io_->hung_up();
}

bool CallerConnection::Plain() const {
  return !codec_->telnet();
}

int CallerConnection::fd() const {
  return io_->fd();
}

void CallerConnection::Send(std::string_view text, std::chrono::milliseconds limit) {
  std::string out = Encode(text);
  // One deadline covers the whole text; partial progress does not extend it.
  auto deadline = std::chrono::steady_clock::now() + limit;
  std::string_view rest = out;
  while (!rest.empty() && !io_->hung_up()) {
    // On a lost line WriteSome reports all bytes as taken, which empties `rest` and ends the loop.
    std::size_t n = io_->WriteSome(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
    rest.remove_prefix(n);
    if (rest.empty()) break;
    int left = MillisecondsLeft(deadline);
    if (left == 0) {
      io_->MarkHungUp();
      break;
    }
    pollfd p{io_->fd(), POLLOUT, 0};
    poll(&p, 1, left);
  }
}

void CallerConnection::Fill(std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  // Input that decodes to nothing, such as a telnet command, leaves pending_ empty, so the wait
  // goes on.
  while (pending_.empty() && !io_->hung_up() && !StopRequested()) {
    uint8_t buf[1024];
    std::size_t n = io_->ReadAvailable(buf, sizeof buf);
    if (n > 0) {
      pending_ += Decode({buf, n});
      continue;
    }
    int left = MillisecondsLeft(deadline);
    // Checked after the read, so a limit of 0 still collects what has already arrived.
    if (left == 0) return;
    pollfd p{io_->fd(), POLLIN | POLLRDHUP, 0};
    poll(&p, 1, left);
  }
}

int CallerConnection::ReadByte(std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Passes on the time left, so a byte dropped by KeepTyped does not restart the wait.
    Fill(std::chrono::milliseconds(MillisecondsLeft(deadline)));
    if (pending_.empty()) return -1;
    uint8_t b = static_cast<uint8_t>(pending_.front());
    pending_.erase(0, 1);
    // Terminals on plain connections send CR LF too; either way it is one Enter.
    if (codec_->KeepTyped(b)) return b;
  }
}

void CallerConnection::DiscardInput() {
  pending_.clear();
  // Discarded bytes still go through Decode, so the codec sees all the input read from the line.
  uint8_t buf[1024];
  while (std::size_t n = io_->ReadAvailable(buf, sizeof buf)) Decode({buf, n});
}

std::string CallerConnection::Decode(std::span<const uint8_t> from_line) {
  std::string data;
  codec_->Decode(from_line, &data);
  return data;
}

std::string CallerConnection::Encode(std::string_view to_line) const {
  std::string out;
  codec_->Encode({reinterpret_cast<const uint8_t*>(to_line.data()), to_line.size()}, &out);
  return out;
}

std::string CallerConnection::TakePending() {
  std::string out;
  out.swap(pending_);
  return out;
}

}  // namespace tarvik
