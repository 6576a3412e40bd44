// Text files as the board's tools keep them: lines end in CR LF when written; on reading a
// line ends at CR (an LF right after it is skipped) or at a lone LF, 0x1A ends the file, and
// reading past the end gives empty lines. Appending to shared files is text_file_append.h.
//
// Opening returns a DOS error for the caller to judge; a failure on an open file (read, write,
// close) is a run-time failure raised at the caller's location.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/files/file.h"

namespace tarvik {

// Blocks of this size keep the system calls of a long listing's copy few.
inline constexpr std::size_t kListingBufferSize = 65536;
inline constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

class TextReader {
 public:
  [[nodiscard]] static DosError Open(std::string_view dos_path, TextReader* out);
  // Reads a file already open (and perhaps locked), from its current position.
  static TextReader Over(File file);

  // The next line, whole, without its line end; false when no line is left. The view stays
  // valid until the next call on the reader. Lines are found a block at a time, so a long
  // listing costs one look at each byte.
  bool NextLine(std::string_view* line,
                std::source_location where = std::source_location::current());
  // The next line, of which at most `capacity` characters are kept (the rest is skipped).
  std::string ReadLine(std::size_t capacity,
                       std::source_location where = std::source_location::current());
  // True when no line is left: the end of the file, or a 0x1A, has been reached.
  bool AtEnd(std::source_location where = std::source_location::current());
  // Every byte not yet read, an end mark and what follows it included.
  std::string TakeRest(std::source_location where = std::source_location::current());
  void Close(std::source_location where = std::source_location::current());
  bool is_open() const { return file_.is_open(); }

 private:
  // The next byte without taking it; -1 at the end (or at 0x1A, which ends the file).
  int Peek(const std::source_location& where);
  void Fill(const std::source_location& where);
  void SkipPendingLF(const std::source_location& where);

  File file_;
  // Left uninitialised: a short file costs no more fresh memory than it fills.
  std::unique_ptr<char[]> buf_;
  std::size_t len_ = 0;  // bytes of buf_ in use
  std::size_t pos_ = 0;
  bool eof_ = false;
  bool lf_pending_ = false;  // the last line ended at a CR whose LF is not yet skipped
  std::string long_line_;    // a line that spans blocks, put together
};

class TextWriter {
 public:
  ~TextWriter();
  TextWriter() = default;
  TextWriter(TextWriter&&) = default;
  // The writer replaced delivers what it was given first, as when it is dropped.
  TextWriter& operator=(TextWriter&& other) noexcept;

  // Creates the file anew (an existing one is emptied).
  [[nodiscard]] static DosError Create(std::string_view dos_path, TextWriter* out);

  void Write(std::string_view text, std::source_location where = std::source_location::current());
  void WriteLine(std::string_view text,
                 std::source_location where = std::source_location::current());
  // Writes what is buffered and flushes it to disk.
  void Sync(std::source_location where = std::source_location::current());
  void Close(std::source_location where = std::source_location::current());
  bool is_open() const { return file_.is_open(); }

 private:
  void Flush(const std::source_location& where);

  File file_;
  std::string buf_;
};

// True when the file can be opened for reading: how the program tells whether a file it
// appends to is there.
bool OpensForReading(std::string_view dos_path);

}  // namespace tarvik
