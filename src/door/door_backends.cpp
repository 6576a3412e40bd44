#include "door/door_backends.h"

#include "platform/line/fossil_port.h"
#include "platform/line/serial_port.h"

namespace tarvik {
namespace {
DoorBackends g_backends;
}  // namespace

DoorBackends InstallDoorBackends(DoorBackends backends) {
  DoorBackends old = g_backends;
  g_backends = backends;
  return old;
}

FossilDriver& TheFossil() {
  return g_backends.fossil != nullptr ? *g_backends.fossil : SystemFossil();
}

SerialLibrary& TheSerialLibrary() {
  return g_backends.serial != nullptr ? *g_backends.serial : SystemSerialLibrary();
}

}  // namespace tarvik
