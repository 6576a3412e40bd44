// Where a path that came from the caller's side (the transfer log) may lead: only to files
// on the board, so that no name a caller can put in the log reaches the host's other files.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_path.h"

namespace tarvik {

// The board's places, every link followed: the working directory and each mapped drive's
// directory, as they stand when this is made. A step that judges many names makes one and
// asks it for each: each directory on their way is followed once, and a name in it costs one
// look at the name itself.
class BoardPlaces {
 public:
  BoardPlaces();
  // The host path the DOS path leads to when it names a place on the board (see OnTheBoard),
  // else empty. The path is the one that was judged: using it, not the DOS path resolved
  // anew, keeps the answer for the file that was asked about.
  std::string HostPathOnBoard(std::string_view dos_path) const;

 private:
  std::string RealPlaceOf(const ResolvedPath& resolved) const;

  std::vector<std::string> roots_;
  mutable std::map<std::string, std::string> real_dirs_;  // host directory -> links followed
};

// True when the DOS path names a place inside the directory of a mapped drive or inside the
// working directory, every symbolic link on the way followed (a place that does not exist yet
// is judged by the deepest directory on its way that does). A path with a ".." component, a
// host path and one on an unmapped drive never do.
bool OnTheBoard(std::string_view dos_path);

}  // namespace tarvik
