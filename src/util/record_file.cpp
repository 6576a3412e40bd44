#include "util/record_file.h"

#include <algorithm>
#include <cstring>

#include "util/run_end.h"

namespace tarvik {
namespace {
constexpr std::size_t kReadAheadBlock = 32768;
}  // namespace

int RecordFile::Open(std::string_view dos_path, std::size_t record_size, OpenMode mode,
                     RecordFile* out) {
  *out = RecordFile();
  out->record_size_ = record_size;
  out->read_ahead_ = mode == OpenMode::kRead;
  return File::Open(dos_path, mode, &out->file_);
}

void RecordFile::ReadAhead(std::size_t wanted, const std::source_location& where) {
  std::size_t left = ahead_.size() - ahead_at_;
  if (left >= wanted) return;
  ahead_.erase(ahead_.begin(), ahead_.begin() + static_cast<std::ptrdiff_t>(ahead_at_));
  ahead_at_ = 0;
  ahead_.resize(left + std::max(wanted, kReadAheadBlock));
  std::size_t got = 0;
  int err = file_.Read(ahead_.data() + left, ahead_.size() - left, &got);
  ahead_.resize(left + got);
  if (err != kDosOk) Fail(err, where);
}

bool RecordFile::TryRead(std::span<uint8_t> record, std::source_location where) {
  std::size_t got = 0;
  if (read_ahead_) {
    ReadAhead(record_size_, where);
    got = std::min(record_size_, ahead_.size() - ahead_at_);
    std::memcpy(record.data(), ahead_.data() + ahead_at_, got);
    ahead_at_ += got;
  } else if (int err = file_.Read(record.data(), record_size_, &got); err != kDosOk) {
    Fail(err, where);
  }
  position_ += got;
  return got == record_size_;
}

void RecordFile::Read(std::span<uint8_t> record, std::source_location where) {
  if (!TryRead(record, where)) Fail(kDosShortRead, where);
}

void RecordFile::Write(std::span<const uint8_t> record, std::source_location where) {
  if (int err = file_.Write(record.data(), record_size_); err != kDosOk) Fail(err, where);
  position_ += record_size_;
}

std::vector<uint8_t> RecordFile::ReadRest(std::source_location where) {
  std::vector<uint8_t> rest(ahead_.begin() + static_cast<std::ptrdiff_t>(ahead_at_), ahead_.end());
  position_ += rest.size();
  ahead_.clear();
  ahead_at_ = 0;
  uint8_t chunk[4096];
  for (;;) {
    std::size_t got = 0;
    if (int err = file_.Read(chunk, sizeof chunk, &got); err != kDosOk) Fail(err, where);
    if (got == 0) break;
    rest.insert(rest.end(), chunk, chunk + got);
    position_ += got;
  }
  return rest;
}

void RecordFile::WriteBytes(std::span<const uint8_t> bytes, std::source_location where) {
  if (int err = file_.Write(bytes.data(), bytes.size()); err != kDosOk) Fail(err, where);
  position_ += bytes.size();
}

void RecordFile::Seek(uint64_t index, std::source_location where) {
  position_ = index * record_size_;
  ahead_.clear();
  ahead_at_ = 0;
  if (int err = file_.Seek(position_); err != kDosOk) Fail(err, where);
}

bool RecordFile::AtEnd(std::source_location where) {
  if (read_ahead_) {
    ReadAhead(1, where);
    return ahead_at_ == ahead_.size();
  }
  uint64_t size = 0;
  if (int err = file_.Size(&size); err != kDosOk) Fail(err, where);
  return position_ >= size;
}

void RecordFile::Sync(std::source_location where) {
  if (int err = file_.Sync(); err != kDosOk) Fail(err, where);
}

void RecordFile::Close(std::source_location where) {
  if (!file_.is_open()) return;
  if (int err = file_.Close(); err != kDosOk) Fail(err, where);
}

}  // namespace tarvik
