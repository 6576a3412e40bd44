/*
 * Makes and clears away locked scratch directories and carries out small file operations beside
 * them: listing, sizing, moving, truncating and removing. An flock held on a scratch directory's
 * own descriptor marks it as in use. Make takes that lock and the object keeps it until
 * destruction, while the clean-up removes just those directories whose lock it can take itself.
 * Both sides take the lock without waiting, so neither can hang on the other.
 */
#include "platform/host/host_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace tarvik {

namespace {

constexpr std::string_view kScratchPrefix = ".tarvik-zmodem-";
constexpr int kMostScratchTries = 5;

// O_NOFOLLOW makes the open fail on a symbolic link, so a link that bears the scratch prefix is
// neither locked nor cleared.
int OpenDirectoryNoFollow(const std::string& host) {
  return open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

std::optional<ScratchDirectory> ScratchDirectory::Make(const std::string& parent) {
  for (int tries = 0; tries < kMostScratchTries; ++tries) {
    std::string pattern = parent + "/" + std::string(kScratchPrefix) + "XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path from
    // here on. Its failure ends the attempts at once; the loop is there for a directory lost after
    // it was made.
    if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    int fd = OpenDirectoryNoFollow(pattern);
    if (fd < 0) continue;
    // Another node's clean-up may have found it unlocked in the moment before the lock and
    // removed it: a directory that is gone is no scratch directory.
    struct stat st {};
    // A removed directory can still be open, but its link count is then zero. The count is read
    // after the lock is taken, since from then on a clean-up that respects the lock can no longer
    // remove it.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) {
      return ScratchDirectory(pattern, fd);
    }
    close(fd);
  }
  return std::nullopt;
}

ScratchDirectory::ScratchDirectory(ScratchDirectory&& other) noexcept
    : path_(std::move(other.path_)), lock_fd_(other.lock_fd_) {
  // Otherwise the moved-from object's destructor would close the descriptor and so drop the lock
  // the new object relies on.
  other.lock_fd_ = -1;
}

ScratchDirectory::~ScratchDirectory() {
  if (lock_fd_ >= 0) close(lock_fd_);
}

std::vector<std::string> RemoveAbandonedScratchDirectories(const std::string& parent) {
  std::vector<std::string> removed;
  DIR* d = opendir(parent.c_str());
  if (d == nullptr) return removed;
  // The names are collected and the listing closed first, so that nothing is removed from the
  // parent while it is being read.
  std::vector<std::string> candidates;
  while (dirent* e = readdir(d)) {
    if (std::string_view(e->d_name).starts_with(kScratchPrefix)) candidates.push_back(e->d_name);
  }
  closedir(d);
  for (const std::string& name : candidates) {
    std::string host = parent + "/" + name;
    int fd = OpenDirectoryNoFollow(host);
    if (fd < 0) continue;
    // Held while it is removed, so that no process that starts now can take it for its own.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      RemoveHostTree(host);
      removed.push_back(name);
    }
    close(fd);
  }
  return removed;
}

bool MakePrivateDirectory(const std::string& host) {
  mkdir(host.c_str(), 0700);
  struct stat st {};
  // This check decides the result, not mkdir, which also fails when the directory is already
  // there. With lstat a link to a directory gives false.
  return lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> DirectoriesIn(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return names;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    std::string host = dir + "/" + std::string(name);
    if (lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.emplace_back(name);
  }
  closedir(d);
  return names;
}

bool TruncateHostFile(const std::string& host, uint64_t size) {
  return truncate(host.c_str(), static_cast<off_t>(size)) == 0;
}

void TouchHostFile(const std::string& host) {
  utimensat(AT_FDCWD, host.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
}

bool SameHostFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  // An inode number is unique only within its file system, so the device must match as well.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::vector<DirFile> RegularFilesIn(const std::string& dir) {
  std::vector<DirFile> files;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return files;
  while (dirent* e = readdir(d)) {
    struct stat st {};
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
      continue;
    }
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020.
    files.push_back({e->d_name, static_cast<uint64_t>(st.st_size),
                     static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
  }
  closedir(d);
  return files;
}

std::optional<uint64_t> RegularFileSize(const std::string& host) {
  struct stat st {};
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

void SetCreatedFileMode(const std::string& host) {
  // The umask can be read only by setting it, so it is set to 0 and put back at once. A mask of
  // 022 then gives mode 0644.
  mode_t mask = umask(0);
  umask(mask);
  chmod(host.c_str(), 0666 & ~mask);
}

MoveResult MoveWithoutReplacing(const std::string& from, const std::string& to) {
  // The kernel checks for the target and renames in one step, so a file that appears at the last
  // moment is not overwritten.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return MoveResult::kMoved;
  }
  if (errno == EEXIST) return MoveResult::kTargetExists;
  // EINVAL comes from a file system that lacks the flag, ENOSYS from a kernel that lacks the call;
  // other errors would not be cured by the link below.
  if (errno != EINVAL && errno != ENOSYS) return MoveResult::kFailed;
  // A file system without the no-replace move: a hard link claims the name just as surely.
  if (link(from.c_str(), to.c_str()) != 0) {
    return errno == EEXIST ? MoveResult::kTargetExists : MoveResult::kFailed;
  }
  // The old name goes only after the new one exists, so the file has a name throughout.
  unlink(from.c_str());
  return MoveResult::kMoved;
}

void RemoveHostFile(const std::string& host) {
  unlink(host.c_str());
}

void RemoveHostTree(const std::string& host) {
  DIR* d = opendir(host.c_str());
  if (d != nullptr) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::string path = host + "/" + name;
      struct stat st {};
      // lstat keeps a link to a directory out of the recursion: the link itself is unlinked and
      // what it points to stays.
      if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        RemoveHostTree(path);
      } else {
        unlink(path.c_str());
      }
    }
    closedir(d);
  }
  // Comes last because rmdir takes only an empty directory; an entry that could not be removed
  // above therefore keeps this one too.
  rmdir(host.c_str());
}

}  // namespace tarvik
