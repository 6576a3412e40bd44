/*
 * Moves fixed-size records between a file and the caller, turning every I/O error after the open
 * into a thrown run failure. In read-only mode records are copied out of a block read ahead, so
 * the file itself stands further on than the caller; position_ counts only what the caller has
 * taken or written. Other modes go straight to the file.
 */
#include "util/record_file.h"

#include <algorithm>
#include <cstring>

#include "util/run_end.h"

namespace tarvik {
namespace {
constexpr std::size_t kReadAheadBlock = 32768;
}  // namespace

DosError RecordFile::Open(std::string_view dos_path, std::size_t record_size, OpenMode mode,
                          RecordFile* out) {
  *out = RecordFile();
  out->record_size_ = record_size;
  out->read_ahead_ = mode == OpenMode::kRead;
  return File::Open(dos_path, mode, &out->file_);
}

// Keeps the untaken bytes and reads more behind them. With 100-byte records and a full block of
// 32768, 327 records leave 68 bytes, which move to the front before up to 32700 are read. At the
// end of the file fewer than `wanted` may remain, so callers check the count.
void RecordFile::ReadAhead(std::size_t wanted, const std::source_location& where) {
  std::size_t left = ahead_end_ - ahead_at_;
  if (left >= wanted) return;
  std::size_t size = std::max(wanted, kReadAheadBlock);
  if (ahead_size_ < size) {
    auto bigger = std::make_unique_for_overwrite<uint8_t[]>(size);
    if (left > 0) std::memcpy(bigger.get(), ahead_.get() + ahead_at_, left);
    ahead_ = std::move(bigger);
    ahead_size_ = size;
  } else if (left > 0) {
    // Source and target may overlap here, which memcpy does not allow.
    std::memmove(ahead_.get(), ahead_.get() + ahead_at_, left);
  }
  ahead_at_ = 0;
  ahead_end_ = left;
  std::size_t got = 0;
  DosError err = file_.Read(ahead_.get() + left, ahead_size_ - left, &got);
  ahead_end_ += got;
  if (err != kDosOk) Fail(err, where);
}

// A partial record at the end is still copied and consumed: position_ moves past it although the
// result is false.
bool RecordFile::TryRead(std::span<uint8_t> record, std::source_location where) {
  std::size_t got = 0;
  if (read_ahead_) {
    ReadAhead(record_size_, where);
    got = std::min(record_size_, ahead_end_ - ahead_at_);
    if (got > 0) std::memcpy(record.data(), ahead_.get() + ahead_at_, got);
    ahead_at_ += got;
  } else if (DosError err = file_.Read(record.data(), record_size_, &got); err != kDosOk) {
    Fail(err, where);
  }
  position_ += got;
  return got == record_size_;
}

void RecordFile::Read(std::span<uint8_t> record, std::source_location where) {
  if (!TryRead(record, where)) Fail(kDosShortRead, where);
}

// Takes record_size_ bytes whatever the span's length, so the span must hold at least that many.
void RecordFile::Write(std::span<const uint8_t> record, std::source_location where) {
  if (DosError err = file_.Write(record.data(), record_size_); err != kDosOk) Fail(err, where);
  position_ += record_size_;
}

// Bytes already read ahead come first, since the file has moved past them; the loop then reads
// until a read gives nothing.
std::vector<uint8_t> RecordFile::ReadRest(std::source_location where) {
  std::vector<uint8_t> rest;
  if (ahead_) rest.assign(ahead_.get() + ahead_at_, ahead_.get() + ahead_end_);
  position_ += rest.size();
  ahead_at_ = ahead_end_ = 0;
  uint8_t chunk[4096];
  for (;;) {
    std::size_t got = 0;
    if (DosError err = file_.Read(chunk, sizeof chunk, &got); err != kDosOk) Fail(err, where);
    if (got == 0) break;
    rest.insert(rest.end(), chunk, chunk + got);
    position_ += got;
  }
  return rest;
}

void RecordFile::WriteBytes(std::span<const uint8_t> bytes, std::source_location where) {
  if (DosError err = file_.Write(bytes.data(), bytes.size()); err != kDosOk) Fail(err, where);
  position_ += bytes.size();
}

void RecordFile::Seek(uint64_t index, std::source_location where) {
  position_ = index * record_size_;
  // The block belongs to the old position; kept, it would be served as the record sought.
  ahead_at_ = ahead_end_ = 0;
  if (DosError err = file_.Seek(position_); err != kDosOk) Fail(err, where);
}

// A leftover fragment shorter than a record counts as not at the end, so a Read can still fail
// after a false result.
bool RecordFile::AtEnd(std::source_location where) {
  if (read_ahead_) {
    ReadAhead(1, where);
    return ahead_at_ == ahead_end_;
  }
  uint64_t size = 0;
  if (DosError err = file_.Size(&size); err != kDosOk) Fail(err, where);
  return position_ >= size;
}

void RecordFile::Sync(std::source_location where) {
  if (DosError err = file_.Sync(); err != kDosOk) Fail(err, where);
}

void RecordFile::Close(std::source_location where) {
  if (!file_.is_open()) return;
  if (DosError err = file_.Close(); err != kDosOk) Fail(err, where);
}

}  // namespace tarvik
