/*
 * Serves FOSSIL calls on descriptors lent by the board, with one FossilLine for each port that
 * Init accepted. Received bytes move from the descriptor through Pump into a queue, which the
 * receive, block read and look-ahead calls share. Sent bytes are encoded and written straight to
 * the line. Calls on a port without a line return a neutral value or do nothing, so Init must come
 * first. Dropping a line drains its output and restores its terminal.
 */
#include "platform/line/fossil_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/line/line_io.h"
#include "platform/line/raw_terminal.h"
#include "platform/line/serial_speed.h"
#include "platform/line/telnet_codec.h"

namespace tarvik {

namespace {

constexpr std::size_t kReceiveBuffer = 1024;

// One served port.
class FossilLine {
 public:
  FossilLine(LentLine lent) : io_(lent.fd), modes_(lent.fd), codec_(lent.telnet) {}

  // The output is sent before the terminal gets its modes back.
  ~FossilLine() { io_.Drain(kDrainMilliseconds); }

  int fd() const { return io_.fd(); }

  void SetRate(uint8_t code) {
    if (!io_.is_tty()) return;  // a socket has no line rate
    termios t{};
    if (tcgetattr(io_.fd(), &t) != 0) return;
    cfsetspeed(&t, SpeedForFossilCode(code));
    // The line is set to 8 data bits, no parity and one stop bit, whatever the code's lower bits
    // ask for.
    t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB | CSTOPB)) | CS8;
    // TCSADRAIN lets output already written leave at the old rate before the new one applies.
    tcsetattr(io_.fd(), TCSADRAIN, &t);
  }

  bool Carrier() {
    // A hang-up is noticed by reading, so the line is pumped before hung_up() is asked.
    Pump();
    return !io_.hung_up() && io_.CarrierDetect();
  }

  bool Waiting() {
    Pump();
    return !rx_.empty();
  }

  // Needs a non-empty queue: call it only after Waiting() has returned true.
  uint8_t Front() const { return rx_.front(); }

  uint8_t Take() {
    for (;;) {
      Pump();
      if (!rx_.empty()) {
        uint8_t ch = rx_.front();
        rx_.pop_front();
        return ch;
      }
      // Checked after the queue, so bytes received before the hang-up are handed out first; after
      // them each call returns 0 at once.
      if (io_.hung_up()) return 0;
      pollfd p{io_.fd(), POLLIN, 0};
      // The wait ends after 500 ms at the latest, and the loop then pumps again.
      poll(&p, 1, 500);
    }
  }

  // Takes what is waiting, at most max bytes.
  std::size_t TakeBlock(uint8_t* buf, std::size_t max) {
    Pump();
    std::size_t n = std::min(max, rx_.size());
    std::copy_n(rx_.begin(), n, buf);
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
  }

  void Send(const uint8_t* bytes, std::size_t n) {
    std::string out;
    codec_.Encode(std::span<const uint8_t>(bytes, n), &out);
    io_.WriteAll(reinterpret_cast<const uint8_t*>(out.data()), out.size());
  }

 private:
  void Pump() {
    // With a full queue, further input stays in the kernel until the program takes some bytes.
    if (rx_.size() >= kReceiveBuffer) return;
    uint8_t buf[kReceiveBuffer];
    // Asks for no more than the free room: with 1000 bytes queued, at most 24 are read.
    std::size_t n = io_.ReadAvailable(buf, kReceiveBuffer - rx_.size());
    if (n == 0) return;
    if (codec_.telnet()) {
      std::string data;
      codec_.Decode(std::span<const uint8_t>(buf, n), &data);
      for (char c : data) {
        // Enter folding applies to telnet lines alone; the plain branch keeps each byte as it
        // came.
        if (codec_.KeepTyped(static_cast<uint8_t>(c))) rx_.push_back(static_cast<uint8_t>(c));
      }
    } else {
      rx_.insert(rx_.end(), buf, buf + n);
    }
  }

  LineIo io_;
  RawTerminalModes modes_;
  // The board has negotiated already: commands are dropped, nothing is answered.
  LineCodec codec_;
  std::deque<uint8_t> rx_;
};

class SystemFossilDriver : public FossilDriver {
 public:
  uint16_t Init(uint16_t port) override {
    // A repeated Init keeps the existing line and its queued input.
    if (lines_.count(port) != 0) return kFossilSignature;
    // FOSSIL ports count from 0 and the variables from 1, so port 0 reads TARVIK_FOSSIL_COM1.
    std::optional<LentLine> lent = UsableLentLine(port + 1);
    if (!lent) return 0;
    lines_.emplace(port, std::make_unique<FossilLine>(*lent));
    return kFossilSignature;
  }

  void SetLine(uint8_t code, uint16_t port) override {
    if (FossilLine* line = Find(port)) line->SetRate(code);
  }

  void SendBlock(const uint8_t* bytes, std::size_t n, uint16_t port) override {
    if (FossilLine* line = Find(port)) line->Send(bytes, n);
  }

  uint8_t Receive(uint16_t port) override {
    FossilLine* line = Find(port);
    return line != nullptr ? line->Take() : 0;
  }

  std::size_t ReadBlock(uint8_t* buf, std::size_t max, uint16_t port) override {
    FossilLine* line = Find(port);
    return line != nullptr ? line->TakeBlock(buf, max) : 0;
  }

  uint16_t Status(uint16_t port) override {
    FossilLine* line = Find(port);
    if (line == nullptr) return 0;
    uint16_t status = 0x6000;  // transmitter empty: writes go straight to the line
    if (line->Carrier()) status |= kCarrierDetect;
    // Bit 8 says input is waiting: with carrier as well, the status is 0x6000 + 0x0080 + 0x0100 =
    // 0x6180.
    if (line->Waiting()) status |= 0x0100;
    return status;
  }

  uint16_t LookAhead(uint16_t port) override {
    FossilLine* line = Find(port);
    if (line == nullptr || !line->Waiting()) return kFossilNothingWaiting;
    return line->Front();
  }

  // Erasing destroys the FossilLine, so this call may wait up to kDrainMilliseconds for a
  // terminal's output.
  void DeInit(uint16_t port) override { lines_.erase(port); }

  int WaitHandle(uint16_t port) override {
    FossilLine* line = Find(port);
    return line != nullptr ? line->fd() : -1;
  }

  void ReleaseAll() override { lines_.clear(); }

 private:
  FossilLine* Find(uint16_t port) {
    auto it = lines_.find(port);
    return it == lines_.end() ? nullptr : it->second.get();
  }

  std::map<uint16_t, std::unique_ptr<FossilLine>> lines_;
};

SystemFossilDriver& TheSystemFossil() {
  // Built on first use and shared by all callers, so the table of lines lasts between calls.
  static SystemFossilDriver driver;
  return driver;
}

}  // namespace

FossilDriver& SystemFossil() {
  return TheSystemFossil();
}

}  // namespace tarvik
