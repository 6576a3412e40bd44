// The FOSSIL driver of this system: a port is served when the environment variable
// TARVIK_FOSSIL_COMn (n = port + 1) names a descriptor the board lent the door (lent_line.h).
#pragma once

#include <string_view>

#include "platform/line/lent_line.h"
#include "platform/line/line_drivers.h"

namespace tarvik {

FossilDriver& SystemFossil();

}  // namespace tarvik
