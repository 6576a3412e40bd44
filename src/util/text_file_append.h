// Appending to text files that other nodes share: Files.BBS, PFiles.BBS, the logs,
// Errors.Dat. The file is locked from its opening to its close, so nodes take turns. The lines
// are gathered and reach the file in one write, in the place of the end mark among the last
// 128 bytes (as opening a text file for appending cuts it there). When that write fails the
// file is put back exactly as it was when the lock was taken: no torn line remains, and no
// other node's line is touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/files/file.h"

namespace tarvik {

// Lines appended to a text file go in the place of the first end mark among its last 128
// bytes (the mark and what follows it are dropped), else after its last byte.
inline constexpr std::size_t kEndMarkSearch = 128;
// Where in `last` (the file's last bytes, at most kEndMarkSearch of them) appended lines go.
std::size_t AppendOffsetIn(std::string_view last);

class TextAppender {
 public:
  TextAppender() = default;
  // A dropped appender (the run failed elsewhere) still delivers its lines, whole or not
  // at all, so lines booked before a failure stay.
  ~TextAppender();
  TextAppender(TextAppender&& other) noexcept = default;
  TextAppender& operator=(TextAppender&& other) noexcept;

  // Opens and locks; a missing file is created empty when `missing` says so, an existing one
  // is never created anew. Returns a DOS error for the caller to judge.
  [[nodiscard]] static DosError Open(std::string_view dos_path, WhenMissing missing,
                                     TextAppender* out);

  void WriteLine(std::string_view text);
  // Writes the lines gathered so far in one write. On a failure the file is put back and the
  // DOS error returned; the lines are dropped.
  [[nodiscard]] DosError Commit();
  // Commits, then closes the file and so releases its lock. A failure is a run-time failure.
  void Close(std::source_location where = std::source_location::current());

  bool is_open() const { return file_.is_open(); }
  // True when this open created the file.
  bool created() const { return created_; }
  // True when the file held nothing (before the end mark) when it was locked.
  bool was_empty() const { return append_at_ == 0; }

 private:
  File file_;
  std::string lines_;
  uint64_t append_at_ = 0;  // where the next lines go: the end, or the end mark
  std::string tail_;        // the bytes from the end mark on, put back after a failed write
  bool created_ = false;
};

}  // namespace tarvik
