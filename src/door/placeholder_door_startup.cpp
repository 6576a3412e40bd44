// PLACEHOLDER: the door channel is built by a later change.
#include "door/door_startup.h"

namespace tarvik {

void DoorStartup() {}

}  // namespace tarvik
