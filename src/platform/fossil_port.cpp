/*
 * Serves FOSSIL calls on numbered ports over descriptors lent to the process through environment
 * variables. Init turns a port's variable into a FossilLine, and later calls look that line up by
 * port; a port without one gets an empty answer. Received bytes move only while a call is running:
 * Pump reads them into rx_, by way of libtelnet on a telnet line, and the receive and status calls
 * work from that queue. Dropping a line drains it and restores the terminal settings found at the
 * start.
 */
#include "platform/fossil_port.h"

#include <fcntl.h>
#include <libtelnet.h>
#include <poll.h>
#include <termios.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/environment.h"
#include "platform/line_io.h"
#include "platform/serial_speed.h"

namespace tarvik {

// "5" gives descriptor 5 as a plain line and "telnet:5" the same descriptor with telnet decoding.
// An empty number, a sign, a space or any other non-digit is refused.
std::optional<LentLine> ParseLentLine(std::string_view value) {
  LentLine line;
  constexpr std::string_view kTelnet = "telnet:";
  if (value.starts_with(kTelnet)) {
    line.telnet = true;
    value.remove_prefix(kTelnet.size());
  }
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the conversion below cannot
  // overflow and its result needs no check.
  if (value.empty() || value.size() > 9) return std::nullopt;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::from_chars(value.data(), value.data() + value.size(), line.fd);
  return line;
}

namespace {

constexpr std::size_t kReceiveBuffer = 1024;
constexpr int kDrainMs = 2000;

struct TelnetDeleter {
  void operator()(telnet_t* t) const { telnet_free(t); }
};

// One served port.
class FossilLine {
 public:
  FossilLine(LentLine lent) : io_(lent.fd) {
    // Only a terminal whose settings could be read is changed, and restore_ remembers that there
    // is something to put back.
    if (io_.is_tty() && tcgetattr(lent.fd, &found_) == 0) {
      restore_ = true;
      termios raw = found_;
      cfmakeraw(&raw);
      raw.c_cflag = found_.c_cflag;  // the line's own settings stay until SetLine
      raw.c_cflag |= CREAD;
      // With VMIN 1 and VTIME 0 a blocking read returns as soon as one byte is there, with no
      // timer.
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      tcsetattr(lent.fd, TCSANOW, &raw);
    }
    if (lent.telnet) {
      // Proxy mode: the board has negotiated already, so nothing is answered here.
      static const telnet_telopt_t kNoOptions[] = {{-1, 0, 0}};
      // libtelnet keeps both the option table and the pointer to this object, so the table is
      // static and a FossilLine must stay at one address; the driver's map holds it through a
      // unique_ptr for that.
      telnet_.reset(telnet_init(kNoOptions, &FossilLine::OnTelnetEvent, TELNET_FLAG_PROXY, this));
    }
  }

  ~FossilLine() {
    io_.Drain(kDrainMs);
    // TCSADRAIN lets output already written leave under the current settings before the old ones
    // return.
    if (restore_) tcsetattr(io_.fd(), TCSADRAIN, &found_);
  }

  int fd() const { return io_.fd(); }

  void SetRate(uint8_t code) {
    if (!io_.is_tty()) return;  // a socket has no line rate
    termios t{};
    if (tcgetattr(io_.fd(), &t) != 0) return;
    cfsetspeed(&t, SpeedForFossilCode(code));
    // Whatever the code asks for, the line is set to 8 data bits, no parity and one stop bit; only
    // the speed follows the code.
    t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB | CSTOPB)) | CS8;
    tcsetattr(io_.fd(), TCSADRAIN, &t);
  }

  bool Carrier() {
    Pump();
    return !io_.hung_up() && io_.CarrierDetect();
  }

  bool Waiting() {
    Pump();
    return !rx_.empty();
  }

  // The queue must not be empty: LookAhead calls Waiting first.
  uint8_t Front() const { return rx_.front(); }

  // Blocks until a byte arrives or the line hangs up. Bytes still queued are handed out before a
  // hang-up is noticed, and the 0 returned then looks the same as a received NUL.
  uint8_t Take() {
    for (;;) {
      Pump();
      if (!rx_.empty()) {
        uint8_t ch = rx_.front();
        rx_.pop_front();
        return ch;
      }
      if (io_.hung_up()) return 0;
      pollfd p{io_.fd(), POLLIN, 0};
      // The result is not needed: after data, a timeout or an interruption the loop pumps and
      // checks again, at least every half second.
      poll(&p, 1, 500);
    }
  }

  // Takes what is waiting, at most max bytes.
  std::size_t TakeBlock(uint8_t* buf, std::size_t max) {
    // Does not wait: with 30 bytes queued and max 100 it returns 30, and with nothing queued 0.
    Pump();
    std::size_t n = std::min(max, rx_.size());
    std::copy_n(rx_.begin(), n, buf);
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
  }

  void Send(const uint8_t* bytes, std::size_t n) {
    if (telnet_) {
      // Doubles 0xFF; the bytes come back through OnTelnetEvent.
      telnet_send(telnet_.get(), reinterpret_cast<const char*>(bytes), n);
    } else {
      io_.WriteAll(bytes, n);
    }
  }

 private:
  void Pump() {
    if (rx_.size() >= kReceiveBuffer) return;
    uint8_t buf[kReceiveBuffer];
    // Asks only for the room left, so 1000 queued bytes allow 24 more. Further input stays unread
    // until the program takes some.
    std::size_t n = io_.ReadAvailable(buf, kReceiveBuffer - rx_.size());
    if (n == 0) return;
    if (telnet_) {
      // OnTelnetEvent runs inside this call, so the decoded bytes are in rx_ when it returns.
      telnet_recv(telnet_.get(), reinterpret_cast<const char*>(buf), n);
    } else {
      rx_.insert(rx_.end(), buf, buf + n);
    }
  }

  // CR is one Enter at once; the LF or NUL a telnet client sends after it is dropped.
  void TakeTelnetData(const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      uint8_t b = static_cast<uint8_t>(data[i]);
      // after_cr_ outlives the call, so a CR ending one read still pairs with the LF starting the
      // next. Only one byte is dropped: CR LF LF queues CR and LF.
      if (after_cr_ && (b == '\n' || b == 0)) {
        after_cr_ = false;
        continue;
      }
      after_cr_ = b == '\r';
      rx_.push_back(b);
    }
  }

  static void OnTelnetEvent(telnet_t*, telnet_event_t* event, void* user) {
    auto* self = static_cast<FossilLine*>(user);
    switch (event->type) {
      case TELNET_EV_DATA:
        self->TakeTelnetData(event->data.buffer, event->data.size);
        break;
      case TELNET_EV_SEND:
        self->io_.WriteAll(reinterpret_cast<const uint8_t*>(event->data.buffer), event->data.size);
        break;
      default:
        // Commands, negotiations and subnegotiations (window sizes and the like): ignored.
        break;
    }
  }

  LineIo io_;
  std::unique_ptr<telnet_t, TelnetDeleter> telnet_;
  std::deque<uint8_t> rx_;
  bool after_cr_ = false;
  termios found_{};
  bool restore_ = false;
};

class SystemFossilDriver : public FossilDriver {
 public:
  uint16_t Init(uint16_t port) override {
    // A second Init on a served port keeps the line and its queued bytes.
    if (lines_.count(port) != 0) return kFossilSignature;
    // Ports count from 0 and the variables from 1: port 0 reads TARVIK_FOSSIL_COM1.
    auto value = GetEnv("TARVIK_FOSSIL_COM" + std::to_string(port + 1));
    if (!value) return 0;
    auto lent = ParseLentLine(*value);
    if (!lent) return 0;
    int flags = fcntl(lent->fd, F_GETFL);
    // F_GETFL fails on a descriptor that is not open, and one open in a single direction is
    // refused, since a line both sends and receives.
    if (flags < 0 || (flags & O_ACCMODE) != O_RDWR) return 0;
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
    if (line->Waiting()) status |= 0x0100;
    return status;
  }

  uint16_t LookAhead(uint16_t port) override {
    FossilLine* line = Find(port);
    if (line == nullptr || !line->Waiting()) return kFossilNothingWaiting;
    return line->Front();
  }

  // Erasing runs the line's destructor, which drains and restores it; a port not served is
  // ignored.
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
  // Built on first use and destroyed at normal exit, when lines still served are drained and
  // restored.
  static SystemFossilDriver driver;
  return driver;
}

}  // namespace

FossilDriver& SystemFossil() {
  return TheSystemFossil();
}

}  // namespace tarvik
