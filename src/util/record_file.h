// Files of fixed-size binary records: a read takes a whole record or is a short-read
// failure (100); a write puts a whole record or is a short-write failure (101). A file opened
// for reading only is read a block at a time, so a long log or a byte-wise settings file
// costs a few system calls rather than one per record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <source_location>
#include <span>
#include <string_view>
#include <vector>

#include "platform/files/file.h"

namespace tarvik {

class RecordFile {
 public:
  [[nodiscard]] static DosError Open(std::string_view dos_path, std::size_t record_size,
                                     OpenMode mode, RecordFile* out);

  // Reads the next record into `record` (record_size bytes); a partial or missing record
  // is a run-time failure.
  void Read(std::span<uint8_t> record,
            std::source_location where = std::source_location::current());
  // Reads the next record; false, without a failure, when fewer than a record's bytes are left.
  bool TryRead(std::span<uint8_t> record,
               std::source_location where = std::source_location::current());
  void Write(std::span<const uint8_t> record,
             std::source_location where = std::source_location::current());
  // Every byte after the current position, however many.
  std::vector<uint8_t> ReadRest(std::source_location where = std::source_location::current());
  // Writes bytes that are no whole record, such as a longer record's tail.
  void WriteBytes(std::span<const uint8_t> bytes,
                  std::source_location where = std::source_location::current());
  // Positions at record `index` (0-based).
  void Seek(uint64_t index, std::source_location where = std::source_location::current());
  // True when no byte is left after the current record.
  bool AtEnd(std::source_location where = std::source_location::current());
  void Sync(std::source_location where = std::source_location::current());
  void Close(std::source_location where = std::source_location::current());
  bool is_open() const { return file_.is_open(); }

 private:
  // Fills the block read ahead when fewer than `wanted` of its bytes are left.
  void ReadAhead(std::size_t wanted, const std::source_location& where);

  File file_;
  std::size_t record_size_ = 1;
  uint64_t position_ = 0;  // in bytes, as the records were taken
  bool read_ahead_ = false;
  // Bytes read from the file: [ahead_at_, ahead_end_) are not yet taken. Left uninitialised,
  // so a small file costs no more memory than it fills.
  std::unique_ptr<uint8_t[]> ahead_;
  std::size_t ahead_size_ = 0;
  std::size_t ahead_at_ = 0;
  std::size_t ahead_end_ = 0;
};

}  // namespace tarvik
