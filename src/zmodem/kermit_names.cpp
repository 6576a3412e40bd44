#include "zmodem/kermit_names.h"

#include <algorithm>

namespace tarvik::zmodem {

namespace {

constexpr char kMark = 0x01;  // every packet starts with it
constexpr char kFileHeader = 'F';

std::size_t Unchar(char c) {
  return static_cast<std::size_t>(static_cast<unsigned char>(c) - 32) & 0xFF;
}

}  // namespace

bool KermitNameGuard::Accept(std::string_view bytes) {
  for (char c : bytes) {
    // The data of a file-header packet runs to its length; a new mark inside it may start a
    // packet or may be data, so the file header's extent is kept either way.
    if (pos_ < header_end_ && c == '/') return false;
    switch (c == kMark ? At::kOutside : at_) {
      case At::kOutside:
        at_ = c == kMark ? At::kLength : At::kOutside;
        break;
      case At::kLength:
        length_ = Unchar(c);
        at_ = At::kSequence;
        break;
      case At::kSequence:
        at_ = At::kType;
        break;
      case At::kType:
        type_ = c;
        // A length of 0 is a long packet: its length follows in two more bytes and a check.
        if (length_ == 0) {
          at_ = At::kLongLength1;
        } else {
          if (type_ == kFileHeader) header_end_ = std::max(header_end_, pos_ + length_ - 1);
          at_ = At::kOutside;
        }
        break;
      case At::kLongLength1:
        length_ = Unchar(c) * 95;
        at_ = At::kLongLength2;
        break;
      case At::kLongLength2:
        length_ += Unchar(c);
        at_ = At::kHeaderCheck;
        break;
      case At::kHeaderCheck:
        if (type_ == kFileHeader) header_end_ = std::max(header_end_, pos_ + 1 + length_);
        at_ = At::kOutside;
        break;
    }
    ++pos_;
  }
  return true;
}

}  // namespace tarvik::zmodem
