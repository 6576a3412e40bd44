// The mount a host directory lies on, and how far the door's locks (flock) reach on it:
// what the set-up check says about each folder the nodes share. Reading the mount table
// changes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

struct MountEntry {
  std::string point;    // the mount point
  std::string type;     // "ext4", "nfs4", "cifs", "fuse", "fuse.sshfs", ...
  std::string options;  // the mount's options and its file system's, comma-separated
};

// The entry of a /proc/self/mountinfo text that holds `real_path` (every link resolved): the
// last-mounted of the longest mount points that contain it.
std::optional<MountEntry> FindMount(std::string_view mountinfo, std::string_view real_path);

// The mount of a host path, from this process's mount table.
std::optional<MountEntry> MountOf(const std::string& host);

enum class LockReach {
  kLocal,            // not a network file system: every node on this machine takes turns
  kEveryMachine,     // a share whose client hands the locks to its server
  kKeptHere,         // a share mounted with an option that keeps its locks on this machine
  kThisMachineOnly,  // a share whose locks never leave this machine, whatever its options
};

struct LockScope {
  LockReach reach = LockReach::kLocal;
  // kKeptHere: the option ("local_lock=flock"); kThisMachineOnly: a reason when there is one
  // beside the file system's kind ("SMB before Linux 5.5").
  std::string why;
};

// How far flock locks reach on the mount, on a kernel of release `kernel` ("6.1.0-13-amd64").
LockScope JudgeLockReach(const MountEntry& mount, std::string_view kernel);

// The running kernel's release.
std::string KernelRelease();

}  // namespace tarvik
