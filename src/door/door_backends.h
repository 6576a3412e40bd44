// The line drivers the door channel uses: the system's, or ones a test installs.
#pragma once

#include "platform/line/line_drivers.h"

namespace tarvik {

struct DoorBackends {
  FossilDriver* fossil = nullptr;
  SerialLibrary* serial = nullptr;
};

// Installs the back-ends the channel uses (a null member: the system's); returns the old set.
DoorBackends InstallDoorBackends(DoorBackends backends);
FossilDriver& TheFossil();
SerialLibrary& TheSerialLibrary();

}  // namespace tarvik
