// The serial devices of this system: COMn is the terminal device named by the environment
// variable TARVIK_COMn, by default /dev/ttyS0 to /dev/ttyS3 for COM1 to COM4. A device never
// becomes the controlling terminal, so a hang-up sends no SIGHUP.
#pragma once

#include <cstdint>
#include <string>

#include "platform/line/serial_speed.h"

namespace tarvik {

// The device of port 1 to 4.
std::string SerialDevicePath(int port);

// Opens a terminal device as a raw line with the given rate and framing; the descriptor does
// not wait on reads and writes. -1 on failure.
int OpenSerialLine(const std::string& device, speed_t speed, char parity, uint8_t data_bits,
                   uint8_t stop_bits);

}  // namespace tarvik
