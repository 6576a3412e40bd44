// Files through the DOS namespace. Failures come back as DOS error numbers; callers decide
// whether a failure is an expected answer (a missing file) or a run-time failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace tarvik {

struct FileInfo {
  bool is_directory = false;
  uint64_t size = 0;  // 0 for a directory
};

// Looks a path up; hidden, system and read-only files count, a directory counts too.
std::optional<FileInfo> LookupFile(std::string_view dos_path);

enum class OpenMode {
  kRead,       // existing file, read only
  kReadWrite,  // existing file, read and write
  kCreate,     // create or empty, write only
};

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
  static int Open(std::string_view dos_path, OpenMode mode, File* out);

  bool is_open() const { return fd_ >= 0; }

  // Reads up to n bytes; *got receives the count (0 at the end). Returns a DOS error.
  int Read(void* buf, std::size_t n, std::size_t* got);
  // Writes all n bytes or fails (a full disk is kDosShortWrite).
  int Write(const void* buf, std::size_t n);
  int Seek(uint64_t pos);
  int Size(uint64_t* size);
  int Truncate(uint64_t size);
  // Flushes the file's data to disk.
  int Sync();
  int Close();

 private:
  int fd_ = -1;
  std::string host_path_;
};

int DeleteFile(std::string_view dos_path);

// Renames `from` to `to` in one step, replacing `to` (in whatever letter case it exists),
// then flushes the directory so that the new name survives a crash.
int RenameReplacing(std::string_view from, std::string_view to);

// Test seam for reliability tests: when the environment variable TARVIK_FAIL_WRITE names a
// file (by its last path component, any letter case), every write to that file fails as a
// full disk. Real runs never set it.
bool WriteFaultFor(std::string_view host_path);

}  // namespace tarvik
