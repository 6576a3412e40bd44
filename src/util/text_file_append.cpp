#include "util/text_file_append.h"

#include <algorithm>

#include "util/line_end.h"
#include "util/run_end.h"

namespace tarvik {

std::size_t AppendOffsetIn(std::string_view last) {
  return std::min(last.find(kEndMark), last.size());
}

namespace {

// Finds where appended lines go; the bytes from there on are kept in *tail.
DosError FindAppendPoint(File& file, uint64_t* at, std::string* tail) {
  uint64_t size = 0;
  if (DosError err = file.Size(&size); err != kDosOk) return err;
  uint64_t start = size > kEndMarkSearch ? size - kEndMarkSearch : 0;
  char bytes[kEndMarkSearch];
  std::size_t got = 0;
  if (DosError err = file.Seek(start); err != kDosOk) return err;
  if (DosError err = file.Read(bytes, static_cast<std::size_t>(size - start), &got);
      err != kDosOk) {
    return err;
  }
  std::string_view last(bytes, got);
  std::size_t offset = AppendOffsetIn(last);
  *at = start + offset;
  *tail = std::string(last.substr(offset));
  return kDosOk;
}

}  // namespace

// Dropped on a failure path: the lines still go in, and a failure has no one to report to.
TextAppender::~TextAppender() {
  static_cast<void>(Commit());
}

TextAppender& TextAppender::operator=(TextAppender&& other) noexcept {
  if (this != &other) {
    static_cast<void>(Commit());
    file_ = std::move(other.file_);
    lines_ = std::move(other.lines_);
    append_at_ = other.append_at_;
    tail_ = std::move(other.tail_);
    created_ = other.created_;
    other.lines_.clear();
  }
  return *this;
}

DosError TextAppender::Open(std::string_view dos_path, WhenMissing missing, TextAppender* out) {
  *out = TextAppender();
  TextAppender a;
  if (DosError err =
          File::OpenLocked(dos_path, OpenMode::kReadWrite, missing, &a.file_, &a.created_);
      err != kDosOk) {
    return err;
  }
  if (DosError err = FindAppendPoint(a.file_, &a.append_at_, &a.tail_); err != kDosOk) return err;
  *out = std::move(a);
  return kDosOk;
}

void TextAppender::WriteLine(std::string_view text) {
  lines_.append(text);
  lines_.append("\r\n");
}

DosError TextAppender::Commit() {
  if (!file_.is_open() || lines_.empty()) return kDosOk;
  std::string pending;
  pending.swap(lines_);
  // Without an end mark the lines go at the end as it is now, so that not even a program that
  // appends without taking the lock loses a byte.
  if (tail_.empty()) {
    uint64_t end = 0;
    if (DosError err = file_.Size(&end); err != kDosOk) return err;  // nothing written yet
    append_at_ = end;
  }
  DosError err = file_.Seek(append_at_);
  if (err == kDosOk) err = file_.Write(pending.data(), pending.size());
  if (err == kDosOk) {
    uint64_t end = append_at_ + pending.size();
    // The end mark, and whatever followed it, give way to the new lines.
    if (end < append_at_ + tail_.size()) err = file_.Truncate(end);
    append_at_ = end;
    tail_.clear();
    return err;
  }
  // Back to the bytes the lock found; that space was the file's a moment ago. The first
  // failure is the one reported.
  static_cast<void>(file_.Truncate(append_at_));
  if (!tail_.empty() && file_.Seek(append_at_) == kDosOk) {
    static_cast<void>(file_.Write(tail_.data(), tail_.size()));
  }
  return err;
}

void TextAppender::Close(std::source_location where) {
  if (!file_.is_open()) return;
  if (DosError err = Commit(); err != kDosOk) Fail(err, where);
  if (DosError err = file_.Close(); err != kDosOk) Fail(err, where);
}

}  // namespace tarvik
