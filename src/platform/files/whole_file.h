// A setting file that an operator's command writes whole (the transfer program's
// configuration): what stands at its host path now, and its replacement by new bytes. The new
// bytes go into a scratch file made beside it under a name nobody can plant (random, created
// exclusively, no link followed), synced and renamed over it: the file is never half written,
// and no name another user put there leads the write to a file elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

struct WholeFileTarget {
  enum class Kind {
    kMissing,        // nothing there yet, its folder is
    kRegular,        // a file
    kLink,           // a symbolic link (not followed); `link_target` says where it leads
    kFolderMissing,  // its folder does not exist
    kOther,          // a directory, a FIFO, a device, a socket; `what` says which
  };
  Kind kind = Kind::kMissing;
  std::string what;
  std::string link_target;
  bool readable = false;  // a regular file the real user may read and write
  bool writable = false;
};

WholeFileTarget InspectWholeFileTarget(const std::string& host);

struct WholeFileWrite {
  bool ok = true;
  std::string cause;  // why not, in words ("the disk is full", "its folder is not writable")
};

// Puts `bytes` in the place of the regular file at `host`, or makes it there, keeping the old
// file's mode and, where it may, its owner; the scratch file is removed on any failure.
WholeFileWrite ReplaceWholeFile(const std::string& host, std::string_view bytes);

}  // namespace tarvik
