// The serial driver library of this system: COMn is the terminal device named by the
// environment variable TARVIK_COMn, by default /dev/ttyS0 to /dev/ttyS3 for COM1 to COM4.
// The device never becomes the controlling terminal, so a hang-up sends no SIGHUP.
#pragma once

#include <string>

#include "door/door_backends.h"

namespace tarvik {

// The device of port 1 to 4.
std::string SerialDevicePath(int port);

SerialLibrary& SystemSerialLibrary();

}  // namespace tarvik
