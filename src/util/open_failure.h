// How a failed open of a board file is told to the operator, by the set-up check and the
// file viewer alike.
#pragma once

#include <string>

#include "platform/os/dos_error.h"

namespace tarvik {

// "missing", "unreadable (access denied)" and the like.
std::string DescribeOpenFailure(DosError dos_error);

}  // namespace tarvik
