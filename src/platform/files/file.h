// Files through the DOS namespace. Failures come back as DOS error numbers; callers decide
// whether a failure is an expected answer (a missing file) or a run-time failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/dos_error.h"

namespace tarvik {

struct FileInfo {
  bool is_directory = false;
  uint64_t size = 0;  // 0 for a directory
};

// Looks a path up; hidden, system and read-only files count, a directory counts too.
std::optional<FileInfo> LookupFile(std::string_view dos_path);
// The same for a host path the DOS namespace has already resolved.
std::optional<FileInfo> LookupHostFile(const std::string& host_path);

enum class OpenMode {
  kRead,       // existing file, read only
  kReadWrite,  // existing file, read and write
  kCreate,     // create or empty, write only
  // Create or open, write only, without emptying: the writer sets the length when done. A
  // file emptied and written anew is flushed to disk when it is closed, on some file systems
  // (ext4 among them), which a file read once right after it is written does not need.
  kOverwrite,
};

// What OpenLocked does when the file is missing.
enum class WhenMissing {
  kFail,    // the open fails with 2 (or 3)
  kCreate,  // it is created empty; a file that exists is never created anew
};

// How long a lock is waited for before the open fails with kDosLockViolation.
inline constexpr long kLockWaitMilliseconds = 30000;

// What a path names, for a reader that takes regular files only.
enum class FileType { kRegular, kDirectory, kCharDevice, kBlockDevice, kPipe, kSocket, kOther };

// An open file, closed by ownership. Close() reports the close's own failure.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens; on failure returns the DOS error and leaves *out closed.
  [[nodiscard]] static DosError Open(std::string_view dos_path, OpenMode mode, File* out);

  // Opens a file that other nodes share (mode kRead or kReadWrite) under an exclusive
  // advisory lock on it (flock), held until the file is closed: another door, or any program
  // that takes the same lock, waits meanwhile. A file to be read only is opened for writing
  // too where the door may write it, since network shares lock no other; every read and write
  // of it must go through this File. After locking, the path is checked to still name the
  // locked file (another node may have replaced it by a rename, or removed it), in a way no
  // client cache can fool; when it does not, the open starts again. A lock not had within
  // kLockWaitMilliseconds is kDosLockViolation. *created, when given, tells whether this open
  // created the file.
  [[nodiscard]] static DosError OpenLocked(std::string_view dos_path, OpenMode mode,
                                           WhenMissing missing, File* out, bool* created = nullptr);

  // Opens an existing file for reading only when it is a regular file; *type says what the
  // path names. Anything else is refused with kDosAccessDenied before it is opened: opening a
  // device may act on it, and a pipe would wait for a writer.
  [[nodiscard]] static DosError OpenRegularForReading(std::string_view dos_path, File* out,
                                                      FileType* type);

  bool is_open() const { return fd_ >= 0; }

  // Reads up to n bytes; *got receives the count (0 at the end). Returns a DOS error.
  [[nodiscard]] DosError Read(void* buf, std::size_t n, std::size_t* got);
  // Writes all n bytes or fails (a full disk is kDosShortWrite).
  [[nodiscard]] DosError Write(const void* buf, std::size_t n);
  [[nodiscard]] DosError Seek(uint64_t pos);
  [[nodiscard]] DosError Size(uint64_t* size);
  [[nodiscard]] DosError Truncate(uint64_t size);
  // Flushes the file's data to disk.
  [[nodiscard]] DosError Sync();
  [[nodiscard]] DosError Close();

 private:
  int fd_ = -1;
  std::string host_path_;
};

// What locking a shared file as File::OpenLocked does comes to, tried once without waiting:
// the lock is let go at once and nothing is written.
enum class LockTrial {
  kTaken,
  kBusy,     // another program holds it: locks work there
  kNoLocks,  // the file system keeps none, so nodes do not take turns
  kMissing,  // no such file to try it on
  kRefused,  // the open or the lock failed; *dos_error says how
};
[[nodiscard]] LockTrial TryLock(std::string_view dos_path, OpenMode mode, DosError* dos_error);

[[nodiscard]] DosError DeleteFile(std::string_view dos_path);

// Renames `from` to `to` in one step, replacing `to` (in whatever letter case it exists),
// then flushes the directory so that the new name survives a crash.
[[nodiscard]] DosError RenameReplacing(std::string_view from, std::string_view to);

// What a lock wait does when SIGTERM or SIGHUP arrives meanwhile: the run installs its way of
// ending (which does not return, or returns when the run is ending already); without one, or
// when it returns, the wait goes on.
void SetLockWaitEnding(void (*end_run)());

// Test builds can fail chosen file operations on purpose; see file_fault.h.

}  // namespace tarvik
