// The process's standard output as the direct-mode echo of what is sent to the caller.
#pragma once

#include "door/door_backends.h"

namespace tarvik {

EchoStream& StandardOutputEcho();

}  // namespace tarvik
