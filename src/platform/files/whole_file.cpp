/*
 * Reports what stands at a host path and swaps new contents into it. InspectWholeFileTarget only
 * looks, while ReplaceWholeFile builds a scratch file in the target's own folder, gives it its
 * mode and bytes, syncs it and renames it over the target. Until that rename the old file is
 * untouched, and a failure on the way removes the scratch file. The helpers leave their reason in
 * errno, which CauseOf turns into words for the operator.
 */
#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host/host_inspect.h"
#include "platform/host/host_path.h"

namespace tarvik {

namespace {

std::string CauseOf(int posix_error) {
  switch (posix_error) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EACCES:
    case EPERM:
      return "its folder is not writable";
    case EROFS:
      return "its file system is read-only";
    case ENOENT:
    case ENOTDIR:
      return "its folder does not exist";
    case EIO:
      return "an I/O error";
    default:
      return std::strerror(posix_error);
  }
}

// The scratch file beside the target, written and synced; false with errno set when not.
bool WriteScratch(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t put = ::write(fd, p, left);
    // One write may take only part of the bytes: with 10000 left and 4096 taken, the next round
    // starts 4096 further on with 5904 left.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that returns 0 sets no errno, so one is chosen here; otherwise the caller would
      // report a stale error.
      if (put == 0) errno = ENOSPC;
      return false;
    }
    p += put;
    left -= static_cast<std::size_t>(put);
  }
  return ::fsync(fd) == 0;
}

// The mode a file made now would get: 0666 less the umask.
mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is set to 0 and put back at once. A mask of
  // 022 gives 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

WholeFileTarget InspectWholeFileTarget(const std::string& host) {
  WholeFileTarget t;
  struct stat st {};
  if (::lstat(host.c_str(), &st) != 0) {
    t.kind = HostDirectoryExists(HostParentOf(host)) ? WholeFileTarget::Kind::kMissing
                                                     : WholeFileTarget::Kind::kFolderMissing;
    return t;
  }
  if (S_ISLNK(st.st_mode)) {
    t.kind = WholeFileTarget::Kind::kLink;
    char target[PATH_MAX];
    // readlink adds no terminating NUL, so the string is built from the returned length; a failed
    // read leaves link_target empty.
    ssize_t n = ::readlink(host.c_str(), target, sizeof target - 1);
    t.link_target = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
    return t;
  }
  if (!S_ISREG(st.st_mode)) {
    t.kind = WholeFileTarget::Kind::kOther;
    t.what = S_ISDIR(st.st_mode) ? "a directory" : InspectHost(host).other_kind;
    return t;
  }
  t.kind = WholeFileTarget::Kind::kRegular;
  t.readable = ::access(host.c_str(), R_OK) == 0;
  t.writable = ::access(host.c_str(), W_OK) == 0;
  return t;
}

WholeFileWrite ReplaceWholeFile(const std::string& host, std::string_view bytes) {
  std::string dir = HostParentOf(host);
  std::string name = host.substr(host.find_last_of('/') + 1);
  // A dot name, so that no listing of the folder's files shows it for the moment it lives.
  std::string scratch = dir + "/." + name + ".XXXXXX";
  // mkostemp replaces the X's in place, so from here on scratch holds the real name for the rename
  // and the unlink.
  int fd = ::mkostemp(scratch.data(), O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {false, CauseOf(errno)};
  struct stat old {};
  bool replacing = ::stat(host.c_str(), &old) == 0;
  // mkostemp creates the file with mode 0600, so the mode must be set explicitly. The mask drops
  // the file type bits: 0100640 becomes 0640.
  bool written = ::fchmod(fd, replacing ? old.st_mode & 07777 : NewFileMode()) == 0;
  if (written && replacing && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Only the owner's own command can keep the owner; the mode is what matters then.
  }
  written = written && WriteScratch(fd, bytes);
  // Saved now because close may overwrite errno; a close error counts only when nothing failed
  // earlier, so the first cause is reported.
  int write_errno = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    write_errno = errno;
  }
  if (written && ::rename(scratch.c_str(), host.c_str()) != 0) {
    written = false;
    write_errno = errno;
  }
  if (!written) {
    ::unlink(scratch.c_str());
    return {false, CauseOf(write_errno)};
  }
  // Syncing the folder makes the rename itself last through a crash. The new file is already in
  // place, so a failure here is not reported.
  int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return {};
}

}  // namespace tarvik
