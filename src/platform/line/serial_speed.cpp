/*
 * Turns line rates into termios speed constants, from a packed code by table or from bits per
 * second by an exact match.
 */
#include "platform/line/serial_speed.h"

namespace tarvik {

speed_t SpeedForFossilCode(uint8_t code) {
  static constexpr speed_t kByTopBits[8] = {B19200, B38400, B300, B600, B1200, B2400, B4800, B9600};
  // Shifting a uint8_t by 5 leaves 0 to 7, so the index always fits: 0xE3 gives 7, B9600.
  return kByTopBits[code >> 5];
}

std::optional<speed_t> SpeedForRate(uint16_t rate) {
  switch (rate) {
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    default:
      return std::nullopt;
  }
}

}  // namespace tarvik
