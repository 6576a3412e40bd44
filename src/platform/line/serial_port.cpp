/*
 * Drives up to four serial ports through user-space receive and transmit queues, with no thread or
 * interrupt behind them. Bytes move only when Pump runs, which the status, read, write and close
 * calls do first; so a caller that stops calling leaves its output waiting. SerialOpen sets up the
 * device and the queue limits, Find turns a port number into its open state, and SerialClose sends
 * what is left before it releases the descriptor.
 */
#include "platform/line/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <memory>

#include "platform/line/line_io.h"
#include "platform/line/serial_speed.h"
#include "platform/os/environment.h"

namespace tarvik {

namespace {

struct OpenPort {
  int fd = -1;
  LineIo io;
  std::deque<uint8_t> rx, tx;
  std::size_t rx_size = 0, tx_size = 0;

  // What an interrupt handler would do: take in what arrived, push out what waits.
  void Pump() {
    // A deque is not contiguous, so up to 512 bytes are copied out per round. Only what the device
    // took is erased; a count of 0 means no room now, and the rest keeps its order for the next
    // Pump.
    while (!tx.empty() && !io.hung_up()) {
      uint8_t buf[512];
      std::size_t n = 0;
      for (; n < sizeof buf && n < tx.size(); ++n) buf[n] = tx[n];
      std::size_t taken = io.WriteSome(buf, n);
      if (taken == 0) break;
      tx.erase(tx.begin(), tx.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    // After a hang-up nothing can be sent, and an empty queue lets SendRest finish and
    // OutputPending turn false.
    if (io.hung_up()) tx.clear();
    if (rx.size() < rx_size) {
      uint8_t buf[512];
      // Reads no more than the queue has room for; the surplus stays with the system until the
      // program takes bytes out.
      std::size_t want = std::min(rx_size - rx.size(), sizeof buf);
      std::size_t n = io.ReadAvailable(buf, want);
      rx.insert(rx.end(), buf, buf + n);
    }
  }

  // Pumps until the queue is empty or the deadline passes, sleeping up to 50 ms at a time for
  // room. Drain then waits for the device's own output under a second limit of the same length, so
  // a close can take about twice kDrainMilliseconds.
  void SendRest() {
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMilliseconds);
    for (Pump(); !tx.empty() && std::chrono::steady_clock::now() < deadline; Pump()) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 50);
    }
    io.Drain(kDrainMilliseconds);
  }
};

class SystemSerial : public SerialLibrary {
 public:
  bool SerialOpen(int16_t port, uint16_t rate, char parity, uint8_t data_bits, uint8_t stop_bits,
                  uint16_t receive_queue, uint16_t transmit_queue, bool raise) override {
    // The range test must come first, as it guards the index. A port that is already open is
    // refused, not reopened.
    if (port < 1 || port > 4 || ports_[port]) return false;
    auto speed = SpeedForRate(rate);
    if (!speed) return false;
    int fd = OpenSerialLine(SerialDevicePath(port), *speed, parity, data_bits, stop_bits);
    if (fd < 0) return false;
    if (raise) {
      int lines = TIOCM_DTR | TIOCM_RTS;
      ioctl(fd, TIOCMBIS, &lines);  // a device without modem lines refuses; that is fine
    }
    auto p = std::make_unique<OpenPort>();
    p->fd = fd;
    p->io = LineIo(fd);
    p->rx_size = receive_queue;
    p->tx_size = transmit_queue;
    ports_[port] = std::move(p);
    return true;
  }

  void SerialClose(int16_t port, bool drop_dtr) override {
    OpenPort* p = Find(port);
    if (p == nullptr) return;
    p->SendRest();
    if (drop_dtr) {
      int lines = TIOCM_DTR | TIOCM_RTS;
      ioctl(p->fd, TIOCMBIC, &lines);
    }
    // Neither OpenPort nor LineIo closes the descriptor, so it is closed here before the state
    // that holds it goes.
    close(p->fd);
    ports_[port].reset();
  }

  uint8_t SerialModemStatus(int16_t port) override {
    OpenPort* p = Find(port);
    if (p == nullptr) return 0;
    p->Pump();
    if (p->io.hung_up()) return 0;
    int lines = p->io.ModemLines();
    // A device without modem lines (a pseudo-terminal) has its carrier until it hangs up.
    if (lines < 0) return 0xB0;
    // Bits as in the PC UART's modem status register: CTS and carrier together give 0x10 + 0x80 =
    // 0x90.
    uint8_t status = 0;
    if (lines & TIOCM_CTS) status |= 0x10;
    if (lines & TIOCM_DSR) status |= 0x20;
    if (lines & TIOCM_RNG) status |= 0x40;
    if (lines & TIOCM_CAR) status |= 0x80;
    return status;
  }

  std::size_t SerialWrite(int16_t port, const uint8_t* bytes, std::size_t n) override {
    OpenPort* p = Find(port);
    if (p == nullptr) return 0;
    p->Pump();
    if (p->io.hung_up()) return n;  // the line is gone; the bytes go with it
    // Takes only what fits: with a limit of 1024 and 1000 bytes waiting, 100 offered bytes give 24
    // queued. The inner min keeps the unsigned subtraction from wrapping. The caller must offer
    // the rest again.
    std::size_t queued = std::min(n, p->tx_size - std::min(p->tx_size, p->tx.size()));
    p->tx.insert(p->tx.end(), bytes, bytes + queued);
    p->Pump();
    return queued;
  }

  bool SerialPeek(int16_t port, uint8_t& byte) override {
    OpenPort* p = Find(port);
    if (p == nullptr) return false;
    p->Pump();
    if (p->rx.empty()) return false;
    byte = p->rx.front();
    return true;
  }

  bool SerialGet(int16_t port, uint8_t& byte) override {
    byte = 0xFF;
    OpenPort* p = Find(port);
    if (p == nullptr) return false;
    p->Pump();
    if (p->rx.empty()) return false;
    byte = p->rx.front();
    p->rx.pop_front();
    return true;
  }

  std::size_t SerialRead(int16_t port, uint8_t* buf, std::size_t max) override {
    OpenPort* p = Find(port);
    if (p == nullptr) return 0;
    p->Pump();
    std::size_t n = std::min(max, p->rx.size());
    std::copy_n(p->rx.begin(), n, buf);
    p->rx.erase(p->rx.begin(), p->rx.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
  }

  void CloseAll() override {
    for (int16_t port = 1; port <= 4; ++port) SerialClose(port, true);
  }

  int WaitHandle(int16_t port) override {
    OpenPort* p = Find(port);
    return p != nullptr ? p->fd : -1;
  }

  bool OutputPending(int16_t port) override {
    OpenPort* p = Find(port);
    return p != nullptr && !p->tx.empty();
  }

 private:
  OpenPort* Find(int16_t port) {
    if (port < 1 || port > 4) return nullptr;
    return ports_[port].get();
  }

  // Indexed by port number directly, so slot 0 stays empty; a null slot is a closed port.
  std::array<std::unique_ptr<OpenPort>, 5> ports_;
};

}  // namespace

SerialLibrary& SystemSerialLibrary() {
  static SystemSerial library;
  return library;
}

}  // namespace tarvik
