#include "platform/line/serial_device.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/os/environment.h"

namespace tarvik {

std::string SerialDevicePath(int port) {
  auto named = GetEnv("TARVIK_COM" + std::to_string(port));
  if (named && !named->empty()) return *named;
  return "/dev/ttyS" + std::to_string(port - 1);
}

namespace {

bool SetUpLine(int fd, speed_t speed, char parity, uint8_t data_bits, uint8_t stop_bits) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  // Whatever modes the device was left in, it becomes a raw 8-bit line. Modem lines do not
  // govern it (carrier is read from them), and closing it keeps DTR as it is.
  cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | HUPCL | CRTSCTS);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  if (data_bits < 5 || data_bits > 8) return false;
  t.c_cflag |= kSizes[data_bits - 5] | CREAD | CLOCAL;
  if (parity == 'E' || parity == 'e') t.c_cflag |= PARENB;
  if (parity == 'O' || parity == 'o') t.c_cflag |= PARENB | PARODD;
  if (stop_bits == 2) t.c_cflag |= CSTOPB;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetspeed(&t, speed);
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

int OpenSerialLine(const std::string& device, speed_t speed, char parity, uint8_t data_bits,
                   uint8_t stop_bits) {
  int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (isatty(fd) != 1 || !SetUpLine(fd, speed, parity, data_bits, stop_bits)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace tarvik
