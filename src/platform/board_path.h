// Where a path that came from the caller's side (the transfer log) may lead: only to files
// on the board, so that no name a caller can put in the log reaches the host's other files.
#pragma once

#include <string_view>

namespace tarvik {

// True when the DOS path names a place inside the directory of a mapped drive or inside the
// working directory, every symbolic link on the way followed (a place that does not exist yet
// is judged by the deepest directory on its way that does). A path with a ".." component, a
// host path and one on an unmapped drive never do.
bool OnTheBoard(std::string_view dos_path);

}  // namespace tarvik
