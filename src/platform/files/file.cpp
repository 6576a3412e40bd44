/*
 * Resolves DOS paths to host paths, makes the system calls on them and turns errno values into DOS
 * errors. An open File owns one descriptor, whose kernel position its reads, writes and seeks
 * share, and keeps the host path for translating errors and picking injected faults. A closed File
 * answers its operations with kDosInvalidHandle. Replacing a file is separate from File: it works
 * on two paths, the new contents being already under the first.
 */
#include "platform/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/dos_path.h"
#include "platform/files/file_fault.h"
#include "platform/files/host_replace.h"
#include "platform/host/file_errno.h"
#include "platform/host/host_path.h"
#include "platform/host/regular_file.h"

namespace tarvik {

std::optional<FileInfo> LookupFile(std::string_view dos_path) {
  ResolvedPath p = ResolveDosPath(dos_path);
  // An empty path resolves to ".", so without this test it would be reported as the working
  // directory.
  if (p.drive_unmapped || dos_path.empty()) return std::nullopt;
  return LookupHostFile(p.host);
}

std::optional<FileInfo> LookupHostFile(const std::string& host_path) {
  if (host_path.empty()) return std::nullopt;
  // A network or FUSE client would answer a plain stat() from its attribute cache, which
  // still holds a file that another machine has removed or replaced; forced, it asks its
  // server. A local file system answers as for stat().
  struct statx st {};
  if (statx(AT_FDCWD, host_path.c_str(), AT_STATX_FORCE_SYNC, STATX_TYPE | STATX_SIZE, &st) != 0) {
    struct stat plain {};  // where statx is refused, as some sandboxes do
    // Only these two errors lead to the plain stat; after any other, such as ENOENT, the answer is
    // nothing, with no second try.
    if ((errno != ENOSYS && errno != EPERM) || stat(host_path.c_str(), &plain) != 0) {
      return std::nullopt;
    }
    st.stx_mode = static_cast<uint16_t>(plain.st_mode);
    st.stx_size = static_cast<uint64_t>(plain.st_size);
  }
  FileInfo info;
  info.is_directory = S_ISDIR(st.stx_mode);
  info.size = info.is_directory ? 0 : st.stx_size;
  return info;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

// The source gives up its descriptor, so that its destructor does not close the one now owned
// here.
File::File(File&& other) noexcept : fd_(other.fd_), host_path_(std::move(other.host_path_)) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  // Moving a File onto itself would otherwise close the descriptor it is about to keep.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    host_path_ = std::move(other.host_path_);
    other.fd_ = -1;
  }
  return *this;
}

DosError File::Open(std::string_view dos_path, OpenMode mode, File* out) {
  *out = File();
  ResolvedPath p = ResolveDosPath(dos_path);
  if (p.drive_unmapped) return kDosPathNotFound;
  if (dos_path.empty()) return kDosFileNotFound;
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kRead:
      flags |= O_RDONLY;
      break;
    case OpenMode::kReadWrite:
      flags |= O_RDWR;
      break;
    case OpenMode::kCreate:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case OpenMode::kOverwrite:
      flags |= O_WRONLY | O_CREAT;
      break;
  }
  // Asked before the open, so an injected failure in mode kCreate neither creates the file nor
  // empties an existing one.
  if (int injected = InjectedFault(FileOp::kOpen, p.host))
    return DosErrorFromErrno(injected, p.host);
  int fd = OpenRegularFile(p.host, flags);
  if (fd < 0) return DosErrorFromErrno(errno, p.host);
  out->fd_ = fd;
  out->host_path_ = p.host;
  return kDosOk;
}

namespace {

FileType TypeOf(mode_t mode) {
  if (S_ISREG(mode)) return FileType::kRegular;
  if (S_ISDIR(mode)) return FileType::kDirectory;
  if (S_ISCHR(mode)) return FileType::kCharDevice;
  if (S_ISBLK(mode)) return FileType::kBlockDevice;
  if (S_ISFIFO(mode)) return FileType::kPipe;
  if (S_ISSOCK(mode)) return FileType::kSocket;
  return FileType::kOther;
}

}  // namespace

DosError File::OpenRegularForReading(std::string_view dos_path, File* out, FileType* type) {
  *out = File();
  *type = FileType::kOther;
  ResolvedPath p = ResolveDosPath(dos_path);
  if (p.drive_unmapped) return kDosPathNotFound;
  if (dos_path.empty()) return kDosFileNotFound;
  // Looked at first only to name what is there; the open below refuses it again, should it
  // have been put in the file's place meanwhile.
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts as regular and a dangling one
  // fails as missing.
  if (::stat(p.host.c_str(), &st) != 0) return DosErrorFromErrno(errno, p.host);
  *type = TypeOf(st.st_mode);
  if (*type != FileType::kRegular) return kDosAccessDenied;
  if (int injected = InjectedFault(FileOp::kOpen, p.host))
    return DosErrorFromErrno(injected, p.host);
  int fd = OpenRegularFile(p.host, O_RDONLY | O_CLOEXEC);
  // The type seen by stat no longer holds here, so the caller gets kOther instead of a stale
  // kRegular.
  if (fd < 0 && NotARegularFile(errno)) {
    *type = FileType::kOther;
    return kDosAccessDenied;
  }
  if (fd < 0) return DosErrorFromErrno(errno, p.host);
  out->fd_ = fd;
  out->host_path_ = p.host;
  return kDosOk;
}

// Gathers partial reads until n bytes are in, so a smaller count with kDosOk means the end of the
// file. With 6 bytes left and n = 10, the first pass reads 6, the second gets 0, and *got is 6.
// After an error *got still counts the bytes read before it.
DosError File::Read(void* buf, std::size_t n, std::size_t* got) {
  *got = 0;
  if (fd_ < 0) return kDosInvalidHandle;
  if (int injected = InjectedFault(FileOp::kRead, host_path_)) {
    return DosErrorFromErrno(injected, host_path_);
  }
  auto* p = static_cast<char*>(buf);
  while (*got < n) {
    ssize_t r = ::read(fd_, p + *got, n - *got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno, host_path_);
    }
    if (r == 0) break;
    *got += static_cast<std::size_t>(r);
  }
  return kDosOk;
}

DosError File::Write(const void* buf, std::size_t n) {
  if (fd_ < 0) return kDosInvalidHandle;
  const auto* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  // A write of no bytes meets no injected fault. Otherwise half goes out first, 4 bytes of 9, and
  // the file position has moved past them when the error is returned.
  if (int injected = n > 0 ? InjectedFault(FileOp::kWrite, host_path_) : 0) {
    // A disk that fills up takes part of a write before it refuses the rest.
    if (::write(fd_, p, n / 2) < 0) return DosErrorFromErrno(errno, host_path_);
    if (injected == EIO) return kDosWriteFault;
    return DosErrorFromErrno(injected, host_path_);
  }
  while (done < n) {
    ssize_t w = ::write(fd_, p + done, n - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EIO) return kDosWriteFault;
      return DosErrorFromErrno(errno, host_path_);
    }
    // Without this, a write that takes nothing and reports no error would repeat forever.
    if (w == 0) return kDosShortWrite;
    done += static_cast<std::size_t>(w);
  }
  return kDosOk;
}

// Counts from the start of the file. A position past the end is accepted, and the size changes
// only when something is written there.
DosError File::Seek(uint64_t pos) {
  if (fd_ < 0) return kDosInvalidHandle;
  if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0)
    return DosErrorFromErrno(errno, host_path_);
  return kDosOk;
}

DosError File::Size(uint64_t* size) {
  *size = 0;
  if (fd_ < 0) return kDosInvalidHandle;
  struct stat st {};
  if (fstat(fd_, &st) != 0) return DosErrorFromErrno(errno, host_path_);
  *size = static_cast<uint64_t>(st.st_size);
  return kDosOk;
}

// Also lengthens a file, the added part reading as zeros. The file position stays put, so after
// cutting below it a caller must Seek before writing, or the write leaves a gap.
DosError File::Truncate(uint64_t size) {
  if (fd_ < 0) return kDosInvalidHandle;
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return DosErrorFromErrno(errno, host_path_);
  return kDosOk;
}

DosError File::Sync() {
  if (fd_ < 0) return kDosInvalidHandle;
  if (int injected = InjectedFault(FileOp::kSync, host_path_)) {
    return DosErrorFromErrno(injected, host_path_);
  }
  // EINVAL and EROFS mean that the file does not support being flushed, which counts as success.
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
    return DosErrorFromErrno(errno, host_path_);
  }
  return kDosOk;
}

DosError File::Close() {
  if (fd_ < 0) return kDosInvalidHandle;
  int fd = fd_;
  // Cleared before the close, so that even after a failure the destructor does not close the same
  // number again, which may by then belong to another file.
  fd_ = -1;
  // Linux has released the descriptor even when close reports EINTR, so that is no failure and
  // must not be retried.
  if (::close(fd) != 0 && errno != EINTR) return DosErrorFromErrno(errno, host_path_);
  return kDosOk;
}

DosError DeleteFile(std::string_view dos_path) {
  ResolvedPath p = ResolveDosPath(dos_path);
  if (p.drive_unmapped) return kDosPathNotFound;
  if (int injected = InjectedFault(FileOp::kDelete, p.host)) {
    return DosErrorFromErrno(injected, p.host);
  }
  // Removes a symbolic link itself and leaves the file it points to.
  if (::unlink(p.host.c_str()) != 0) return DosErrorFromErrno(errno, p.host);
  return kDosOk;
}

DosError ReplaceHostFile(const std::string& from, const std::string& to) {
  // The replacement keeps the old file's permissions and, where we may, its owner, so that a
  // board running under another user can still read and write it.
  struct stat old {};
  // Done before the rename, since afterwards `to` names the new file and the old mode and owner
  // can no longer be read.
  if (::stat(to.c_str(), &old) == 0) {
    ::chmod(from.c_str(), old.st_mode & 07777);
    if (::chown(from.c_str(), old.st_uid, old.st_gid) != 0) {
      // Only the owner's own runs can keep the owner; the mode is what matters then.
    }
  }
  if (int injected = InjectedFault(FileOp::kRename, from)) {
    return DosErrorFromErrno(injected, from);
  }
  // Other programs find either the old file or the new one under `to`, never a gap. Both paths
  // must lie on one file system, or rename fails.
  if (::rename(from.c_str(), to.c_str()) != 0) return DosErrorFromErrno(errno, from);
  int dir = ::open(HostParentOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    int rc = ::fsync(dir);
    // Saved because the close below may overwrite errno.
    int sync_errno = errno;
    ::close(dir);
    if (rc != 0 && sync_errno != EINVAL && sync_errno != EROFS) {
      // By now the rename has taken place: this error means that the new name may not survive a
      // crash, not that the old file is still there.
      return DosErrorFromErrno(sync_errno, to);
    }
  }
  return kDosOk;
}

DosError RenameReplacing(std::string_view from, std::string_view to) {
  ResolvedPath src = ResolveDosPath(from);
  // Finds the existing entry's own spelling: with Report.txt on disk, a rename to REPORT.TXT
  // replaces Report.txt and keeps that name, where the name as written would add a second file
  // beside it.
  ResolvedPath dst = ResolveDosPath(to);
  if (src.drive_unmapped || dst.drive_unmapped) return kDosPathNotFound;
  return ReplaceHostFile(src.host, dst.host);
}

}  // namespace tarvik
