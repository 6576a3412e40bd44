#include "util/text_file.h"

#include "util/line_end.h"
#include "util/run_end.h"

namespace tarvik {

DosError TextReader::Open(std::string_view dos_path, TextReader* out) {
  *out = TextReader();
  return File::Open(dos_path, OpenMode::kRead, &out->file_);
}

TextReader TextReader::Over(File file) {
  TextReader reader;
  reader.file_ = std::move(file);
  return reader;
}

std::string TextReader::TakeRest(std::source_location where) {
  std::string rest;
  if (!file_.is_open()) return rest;
  SkipPendingLF(where);
  for (Fill(where); !eof_; Fill(where)) {
    rest.append(buf_.get() + pos_, len_ - pos_);
    pos_ = len_;
  }
  return rest;
}

void TextReader::Fill(const std::source_location& where) {
  if (eof_ || pos_ < len_) return;
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(kListingBufferSize);
  std::size_t got = 0;
  if (DosError err = file_.Read(buf_.get(), kListingBufferSize, &got); err != kDosOk)
    Fail(err, where);
  len_ = got;
  pos_ = 0;
  if (got == 0) eof_ = true;
}

// A CR's LF may lie in the next block; it is skipped when reading goes on, so that a line
// handed out stays where it is until then.
void TextReader::SkipPendingLF(const std::source_location& where) {
  if (!lf_pending_) return;
  lf_pending_ = false;
  Fill(where);
  if (!eof_ && buf_[pos_] == kLF) ++pos_;
}

int TextReader::Peek(const std::source_location& where) {
  if (!file_.is_open()) return -1;
  SkipPendingLF(where);
  Fill(where);
  if (eof_ || buf_[pos_] == kEndMark) return -1;
  return static_cast<unsigned char>(buf_[pos_]);
}

bool TextReader::NextLine(std::string_view* line, std::source_location where) {
  if (Peek(where) < 0) return false;
  bool spilled = false;  // the line goes on past the block it began in
  for (Fill(where); !eof_; Fill(where)) {
    const char* start = buf_.get() + pos_;
    std::size_t avail = len_ - pos_;
    std::size_t i = FindLineEnd(start, avail);
    if (i == avail) {
      if (!spilled) long_line_.clear();
      spilled = true;
      long_line_.append(start, avail);
      pos_ = len_;
      continue;
    }
    pos_ += i;
    // An end mark ends the line and stays, as the end of the file.
    if (start[i] != kEndMark) {
      lf_pending_ = start[i] == kCR;
      ++pos_;
    }
    if (!spilled) {
      *line = std::string_view(start, i);
      return true;
    }
    long_line_.append(start, i);
    break;
  }
  *line = long_line_;
  return true;
}

std::string TextReader::ReadLine(std::size_t capacity, std::source_location where) {
  std::string_view line;
  if (!NextLine(&line, where)) return std::string();
  return std::string(line.substr(0, capacity));
}

bool TextReader::AtEnd(std::source_location where) {
  return Peek(where) < 0;
}

void TextReader::Close(std::source_location where) {
  if (!file_.is_open()) return;
  if (DosError err = file_.Close(); err != kDosOk) Fail(err, where);
}

// A writer dropped on a failure path still delivers what it was given, so lines written
// before the failure stay in the file; a failure there has no one left to report to.
TextWriter::~TextWriter() {
  if (file_.is_open() && !buf_.empty()) static_cast<void>(file_.Write(buf_.data(), buf_.size()));
}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    if (file_.is_open() && !buf_.empty()) static_cast<void>(file_.Write(buf_.data(), buf_.size()));
    file_ = std::move(other.file_);
    buf_ = std::move(other.buf_);
    other.buf_.clear();
  }
  return *this;
}

DosError TextWriter::Create(std::string_view dos_path, TextWriter* out) {
  *out = TextWriter();
  return File::Open(dos_path, OpenMode::kCreate, &out->file_);
}

bool OpensForReading(std::string_view dos_path) {
  File probe;
  return File::Open(dos_path, OpenMode::kRead, &probe) == kDosOk;
}

void TextWriter::Flush(const std::source_location& where) {
  if (buf_.empty()) return;
  DosError err = file_.Write(buf_.data(), buf_.size());
  // Given to the file or lost with its failure: never delivered twice.
  buf_.clear();
  if (err != kDosOk) Fail(err, where);
}

void TextWriter::Write(std::string_view text, std::source_location where) {
  if (!file_.is_open()) Fail(kDosInvalidHandle, where);
  buf_.append(text);
  if (buf_.size() >= kListingBufferSize) Flush(where);
}

void TextWriter::WriteLine(std::string_view text, std::source_location where) {
  Write(text, where);
  Write("\r\n", where);
}

void TextWriter::Sync(std::source_location where) {
  Flush(where);
  if (DosError err = file_.Sync(); err != kDosOk) Fail(err, where);
}

void TextWriter::Close(std::source_location where) {
  if (!file_.is_open()) return;
  Flush(where);
  if (DosError err = file_.Close(); err != kDosOk) Fail(err, where);
}

}  // namespace tarvik
