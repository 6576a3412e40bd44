// Uploads are never left unlisted: whatever ends a run after the uploads were credited (a stop
// signal, a run-time failure, a Ctrl-Break), each one without its listing line gets it, with
// an empty description when it came without one, as when the caller hangs up at the prompt.
#pragma once

#include "run/exit_chain.h"

namespace tarvik {

// The exit procedure that lists them. It runs after the exit handler has recorded the run's
// own failure, so that one keeps its record and its exit code; a failure of the listing
// itself is recorded after it, and becomes the exit code only when the run had none.
void ListUnlistedUploadsAtEnd(RunEnding& ending);

// Installs it; install it before the exit handler, which then runs first.
void InstallUnlistedUploadsListing();

}  // namespace tarvik
