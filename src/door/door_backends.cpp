#include "door/door_backends.h"

#include "platform/fossil_port.h"
#include "platform/serial_port.h"
#include "platform/standard_output.h"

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

EchoStream& TheEchoStream() {
  return g_backends.echo != nullptr ? *g_backends.echo : StandardOutputEcho();
}

}  // namespace tarvik
