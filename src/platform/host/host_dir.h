// Host directories for a program that receives files: a private scratch directory beside
// the place the files go, its entries, and moves that never replace a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvik {

// A new directory, readable by its owner only, inside a host directory, locked for as long as
// the object lives, so that another process can tell a scratch directory in use from one that
// a killed process left behind. The lock goes with the object; the directory stays.
class ScratchDirectory {
 public:
  // Nothing when it cannot be made.
  static std::optional<ScratchDirectory> Make(const std::string& parent);
  ~ScratchDirectory();
  ScratchDirectory(ScratchDirectory&& other) noexcept;
  ScratchDirectory& operator=(ScratchDirectory&&) = delete;
  ScratchDirectory(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  ScratchDirectory(std::string path, int lock_fd) : path_(std::move(path)), lock_fd_(lock_fd) {}
  std::string path_;
  int lock_fd_ = -1;
};

// Removes, with everything in them, the scratch directories inside `parent` whose process has
// ended (no lock is held on them); the names of those removed.
std::vector<std::string> RemoveAbandonedScratchDirectories(const std::string& parent);

// True when both host paths lead, links followed, to one existing file or directory.
bool SameHostFile(const std::string& a, const std::string& b);

struct DirFile {
  std::string name;
  uint64_t size = 0;
  int64_t modified_ns = 0;
};

// The regular files directly inside a host directory; subdirectories, links and other
// entries are left out.
std::vector<DirFile> RegularFilesIn(const std::string& dir);

// The size of a regular host file; nothing when there is none.
std::optional<uint64_t> RegularFileSize(const std::string& host);

// Gives a file the mode of a file this process creates (0666 less the umask), whatever mode
// it came with: a sender's mode bits (set-user-ID, world-writable) never reach the board.
void SetCreatedFileMode(const std::string& host);

enum class MoveResult { kMoved, kTargetExists, kFailed };
// Moves a file within one file system; a file already at `to` stays, untouched.
MoveResult MoveWithoutReplacing(const std::string& from, const std::string& to);

// Makes a directory for its owner only, unless it is there; true when a directory (not a link
// to one) is there afterwards.
bool MakePrivateDirectory(const std::string& host);

// The names of the directories directly inside a host directory, links left out.
std::vector<std::string> DirectoriesIn(const std::string& dir);

// Cuts a regular file to `size` bytes; false when it cannot.
bool TruncateHostFile(const std::string& host, uint64_t size);

// Stamps a file with the present time as its last change.
void TouchHostFile(const std::string& host);

// Removes a file, or a directory with everything in it; quietly does nothing when absent.
void RemoveHostFile(const std::string& host);
void RemoveHostTree(const std::string& host);

}  // namespace tarvik
