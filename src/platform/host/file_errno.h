// Platform-internal: the DOS error number for a failed system call.
#pragma once

#include <string>

#include "platform/os/dos_error.h"

namespace tarvik {

// DOS's answer for a failed system call on `host` (a missing file is 2 when its directory
// exists, else 3).
[[nodiscard]] DosError DosErrorFromErrno(int posix_error, const std::string& host);

}  // namespace tarvik
