// Host directories for a program that receives files: a private scratch directory beside
// the place the files go, its entries, and moves that never replace a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvik {

// Creates a new directory, readable by its owner only, inside the host directory `parent`;
// its host path, or nothing when it cannot be made.
std::optional<std::string> MakeScratchDirectory(const std::string& parent);

struct HostEntry {
  std::string name;
  uint64_t size = 0;
  int64_t modified_ns = 0;
};

// The regular files directly inside a host directory; subdirectories, links and other
// entries are left out.
std::vector<HostEntry> RegularFilesIn(const std::string& dir);

// The size of a regular host file; nothing when there is none.
std::optional<uint64_t> RegularFileSize(const std::string& host);

// Gives a file the mode of a file this process creates (0666 less the umask), whatever mode
// it came with: a sender's mode bits (set-user-ID, world-writable) never reach the board.
void SetCreatedFileMode(const std::string& host);

enum class MoveResult { kMoved, kTargetExists, kFailed };
// Moves a file within one file system; a file already at `to` stays, untouched.
MoveResult MoveWithoutReplacing(const std::string& from, const std::string& to);

// Removes a file, or a directory with everything in it; quietly does nothing when absent.
void RemoveHostFile(const std::string& host);
void RemoveHostTree(const std::string& host);

}  // namespace tarvik
