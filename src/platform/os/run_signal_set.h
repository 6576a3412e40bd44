// The signals a run acts on, in one list for the handlers and for the wait that lets
// them in. Platform-internal.
#pragma once

#include <signal.h>

namespace tarvik {

inline constexpr int kRunSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace tarvik
