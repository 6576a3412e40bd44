/*
 * A byte-at-a-time state machine picks file headers out of a stream. Feed hands each byte to Byte,
 * which finds a frame's start, strips escapes and flow control and passes the rest to Decoded;
 * Decoded gathers header, name and size, and Told hands them to on_file_. The state lives in
 * members, so a header may be split between Feed calls at any point, but bytes must arrive in
 * stream order.
 */
#include "zmodem/zmodem_file_frames.h"

#include <string>

namespace tarvik::zmodem {

namespace {

constexpr unsigned char kPad = '*';
constexpr unsigned char kEscape = 0x18;
constexpr unsigned char kFileFrame = 4;
constexpr unsigned char kRecover = 3;  // the file flag asking the receiver to resume
constexpr std::size_t kHexHeaderDigits = 14;
constexpr std::size_t kMostName = 1024;
constexpr std::size_t kMostDigits = 19;

// XON and XOFF, each with and without the high bit.
bool FlowControl(unsigned char c) {
  return c == 0x11 || c == 0x13 || c == 0x91 || c == 0x93;
}

bool FrameEnd(unsigned char c) {
  return c >= 'h' && c <= 'k';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void ZmodemFileFrames::Feed(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<unsigned char>(c));
}

void ZmodemFileFrames::Byte(unsigned char c) {
  switch (at_) {
    case At::kOutside:
      if (c == kPad) at_ = At::kPad;
      return;
    case At::kPad:
      // A repeated pad keeps this state, because a hex header opens with two of them before the
      // escape.
      if (c == kEscape) {
        at_ = At::kFormat;
      } else if (c != kPad) {
        at_ = At::kOutside;
      }
      return;
    case At::kFormat:
      format_ = static_cast<char>(c);
      header_.clear();
      hex_.clear();
      escaped_ = false;
      // One type byte, four flag bytes and a check of two bytes for 'A' or four for 'C'; 'B'
      // counts digits instead.
      header_size_ = format_ == 'A' ? 7 : 9;
      at_ = format_ == 'B'                       ? At::kHexHeader
            : (format_ == 'A' || format_ == 'C') ? At::kHeader
                                                 : At::kOutside;
      return;
    case At::kHexHeader:
      hex_.push_back(static_cast<char>(c));
      if (hex_.size() < kHexHeaderDigits) return;
      // Ten of the 14 digits are decoded, the check's four are not: "0400000003" gives type 4 and
      // a last flag of 3.
      for (std::size_t i = 0; i + 1 < 10; i += 2) {
        int hi = HexValue(hex_[i]), lo = HexValue(hex_[i + 1]);
        if (hi < 0 || lo < 0) {
          at_ = At::kOutside;
          return;
        }
        header_.push_back(static_cast<char>(hi * 16 + lo));
      }
      name_.clear();
      at_ = static_cast<unsigned char>(header_[0]) == kFileFrame ? At::kGap : At::kOutside;
      return;
    case At::kGap:
      // A hex header ends with CR, LF and XON before the data that follows it.
      if (c == '\r' || c == '\n' || c == 0x8a || FlowControl(c)) return;
      at_ = At::kName;
      // This byte already belongs to the data and may be an escape, so it goes through Byte again
      // under the new state.
      Byte(c);
      return;
    default:
      break;
  }
  // The binary parts: escaped bytes, flow control dropped as the receiver drops it.
  if (!escaped_ && c == kEscape) {
    escaped_ = true;
    return;
  }
  if (!escaped_ && FlowControl(c)) return;
  if (escaped_) {
    escaped_ = false;
    if (FrameEnd(c)) {
      // In kNameRest the file was already reported, so the data's end does not report it twice.
      if (at_ == At::kName || at_ == At::kSize) Told();
      at_ = At::kOutside;
      return;
    }
    // Other escaped bytes have bit 6 flipped: 0x58 becomes 0x18.
    c = c == 'l' ? 0x7f : c == 'm' ? 0xff : c ^ 0x40;
  }
  Decoded(c);
}

void ZmodemFileFrames::Decoded(unsigned char c) {
  if (at_ == At::kHeader) {
    header_.push_back(static_cast<char>(c));
    if (header_.size() < header_size_) return;
    name_.clear();
    at_ = static_cast<unsigned char>(header_[0]) == kFileFrame ? At::kName : At::kOutside;
    return;
  }
  if (at_ == At::kName) {
    if (c == 0) {
      size_.clear();
      at_ = At::kSize;
    } else if (name_.size() < kMostName) {
      name_.push_back(static_cast<char>(c));
    } else {
      // A name over the limit drops the frame unreported.
      at_ = At::kOutside;
    }
  } else if (at_ == At::kSize) {
    if (c >= '0' && c <= '9' && size_.size() < kMostDigits) {
      size_.push_back(static_cast<char>(c));
    } else {
      Told();
      at_ = At::kNameRest;
    }
  }
  // kNameRest: the file's dates and mode, up to the data's end, which ends it above.
}

void ZmodemFileFrames::Told() {
  std::optional<uint64_t> size;
  // At most 19 digits are kept, and 9999999999999999999 still fits 64 bits, so stoull cannot
  // overflow.
  if (!size_.empty()) size = std::stoull(size_);
  on_file_(name_, static_cast<unsigned char>(header_[4]) == kRecover, size);
}

}  // namespace tarvik::zmodem
