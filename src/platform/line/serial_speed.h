// Line rates in the terminal interface's terms.
#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>

namespace tarvik {

// The rate in the top three bits of a FOSSIL line code.
speed_t SpeedForFossilCode(uint8_t code);
// A rate in bits per second; nothing when the terminal interface has no such rate.
std::optional<speed_t> SpeedForRate(uint16_t rate);

}  // namespace tarvik
