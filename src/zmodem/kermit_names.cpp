#include "zmodem/kermit_names.h"

#include <algorithm>

namespace tarvik::zmodem {

namespace {

constexpr char kMark = 0x01;  // every packet starts with it
constexpr char kFileHeader = 'F';

std::size_t Unchar(char c) {
  return static_cast<std::size_t>(static_cast<unsigned char>(c) - 32) & 0xFF;
}

char ToChar(unsigned value) {
  return static_cast<char>(value + 32);
}

// The 16-bit check of Kermit's third kind, over the packet from its length on.
unsigned Crc(std::string_view bytes) {
  unsigned crc = 0;
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    unsigned q = (crc ^ b) & 017;
    crc = (crc >> 4) ^ (q * 010201);
    q = (crc ^ (b >> 4)) & 017;
    crc = (crc >> 4) ^ (q * 010201);
  }
  return crc;
}

std::string ErrorPacket(char sequence, std::string_view why, std::size_t check_size) {
  std::string body;
  body += ToChar(static_cast<unsigned>(why.size() + 2 + check_size));
  body += sequence;
  body += 'E';
  body += why;
  unsigned sum = 0;
  for (char c : body) sum += static_cast<unsigned char>(c);
  std::string check;
  if (check_size == 1) check += ToChar((sum + ((sum & 0300) >> 6)) & 077);
  if (check_size == 2) check += {ToChar((sum >> 6) & 077), ToChar(sum & 077)};
  if (check_size == 3) {
    unsigned crc = Crc(body);
    check += {ToChar((crc >> 12) & 017), ToChar((crc >> 6) & 077), ToChar(crc & 077)};
  }
  return std::string(1, kMark) + body + check + "\r";
}

}  // namespace

std::string KermitNameGuard::ErrorPackets(std::string_view why) const {
  return ErrorPacket(sequence_, why, 1) + ErrorPacket(sequence_, why, 2) +
         ErrorPacket(sequence_, why, 3);
}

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
        sequence_ = c;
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
