#include "util/text_file.h"

#include "util/run_end.h"

namespace tarvik {
namespace {
constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kEndMark = 0x1A;
}  // namespace

int TextReader::Open(std::string_view dos_path, TextReader* out) {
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
  while (!eof_) {
    if (pos_ < buf_.size()) rest.append(buf_.data() + pos_, buf_.size() - pos_);
    pos_ = buf_.size();
    Fill(where);
  }
  return rest;
}

void TextReader::Fill(const std::source_location& where) {
  if (eof_ || pos_ < buf_.size()) return;
  buf_.resize(kListingBufferSize);
  std::size_t got = 0;
  if (int err = file_.Read(buf_.data(), buf_.size(), &got); err != kDosOk) Fail(err, where);
  buf_.resize(got);
  pos_ = 0;
  if (got == 0) eof_ = true;
}

int TextReader::Peek(const std::source_location& where) {
  if (!file_.is_open()) return -1;
  Fill(where);
  if (eof_ || buf_[pos_] == kEndMark) return -1;
  return static_cast<unsigned char>(buf_[pos_]);
}

std::string TextReader::ReadLine(std::size_t capacity, std::source_location where) {
  std::string line;
  for (;;) {
    int c = Peek(where);
    if (c < 0) break;
    ++pos_;
    if (c == kCR) {
      if (Peek(where) == kLF) ++pos_;
      break;
    }
    if (c == kLF) break;
    if (line.size() < capacity) line.push_back(static_cast<char>(c));
  }
  return line;
}

bool TextReader::AtEnd(std::source_location where) {
  return Peek(where) < 0;
}

void TextReader::Close(std::source_location where) {
  if (!file_.is_open()) return;
  if (int err = file_.Close(); err != kDosOk) Fail(err, where);
}

// A writer dropped on a failure path still delivers what it was given, so lines written
// before the failure stay in the file.
TextWriter::~TextWriter() {
  if (file_.is_open() && !buf_.empty()) file_.Write(buf_.data(), buf_.size());
}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    if (file_.is_open() && !buf_.empty()) file_.Write(buf_.data(), buf_.size());
    file_ = std::move(other.file_);
    buf_ = std::move(other.buf_);
    other.buf_.clear();
  }
  return *this;
}

int TextWriter::Create(std::string_view dos_path, TextWriter* out) {
  *out = TextWriter();
  return File::Open(dos_path, OpenMode::kCreate, &out->file_);
}

bool OpensForReading(std::string_view dos_path) {
  File probe;
  return File::Open(dos_path, OpenMode::kRead, &probe) == kDosOk;
}

void TextWriter::Flush(const std::source_location& where) {
  if (buf_.empty()) return;
  std::string pending;
  pending.swap(buf_);
  if (int err = file_.Write(pending.data(), pending.size()); err != kDosOk) Fail(err, where);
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
  if (int err = file_.Sync(); err != kDosOk) Fail(err, where);
}

void TextWriter::Close(std::source_location where) {
  if (!file_.is_open()) return;
  Flush(where);
  if (int err = file_.Close(); err != kDosOk) Fail(err, where);
}

}  // namespace tarvik
