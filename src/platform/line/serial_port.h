// The serial driver library of this system, over the devices of serial_device.h.
#pragma once

#include "platform/line/line_drivers.h"
#include "platform/line/serial_device.h"

namespace tarvik {

SerialLibrary& SystemSerialLibrary();

}  // namespace tarvik
