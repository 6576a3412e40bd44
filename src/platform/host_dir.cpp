/*
 * Wraps POSIX calls that make a scratch directory, list and measure regular files, and move or
 * remove them. The functions share no state. Failures come back as an empty result or a
 * MoveResult, while setting a mode and removing report nothing.
 */
#include "platform/host_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarvik {

std::optional<std::string> MakeScratchDirectory(const std::string& parent) {
  std::string pattern = parent + "/.tarvik-zmodem-XXXXXX";
  // mkdtemp overwrites the six X's in place, so after success `pattern` holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  return pattern;
}

std::vector<HostEntry> RegularFilesIn(const std::string& dir) {
  std::vector<HostEntry> files;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return files;
  while (dirent* e = readdir(d)) {
    struct stat st {};
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
      continue;
    }
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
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
  // The umask can be read only by setting it, so the old value goes back at once. A umask of 022
  // gives mode 0644.
  mode_t mask = umask(0);
  umask(mask);
  chmod(host.c_str(), 0666 & ~mask);
}

MoveResult MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return MoveResult::kMoved;
  }
  if (errno == EEXIST) return MoveResult::kTargetExists;
  if (errno != EINVAL && errno != ENOSYS) return MoveResult::kFailed;
  // A file system without the no-replace move: a hard link claims the name just as surely.
  if (link(from.c_str(), to.c_str()) != 0) {
    return errno == EEXIST ? MoveResult::kTargetExists : MoveResult::kFailed;
  }
  // The file now has both names; dropping the old one completes the move.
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
      // lstat does not follow links, so a link to a directory is unlinked and its target is not
      // entered.
      if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        RemoveHostTree(path);
      } else {
        unlink(path.c_str());
      }
    }
    closedir(d);
  }
  // rmdir takes only an empty directory, hence the contents go first.
  rmdir(host.c_str());
}

}  // namespace tarvik
