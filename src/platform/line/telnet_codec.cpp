// Only operating-system-independent code: the telnet stream's byte rules.
#include "platform/line/telnet_codec.h"

namespace tarvik {

namespace {

constexpr uint8_t kIac = 255;
constexpr uint8_t kSb = 250;
constexpr uint8_t kSe = 240;
constexpr uint8_t kWill = 251;
constexpr uint8_t kDont = 254;

}  // namespace

void TelnetDecoder::Decode(std::span<const uint8_t> in, std::string* out) {
  for (uint8_t b : in) Take(b, out);
}

void TelnetDecoder::Take(uint8_t b, std::string* out) {
  switch (state_) {
    case State::kData:
      if (b == kIac) {
        state_ = State::kCommand;
      } else {
        out->push_back(static_cast<char>(b));
      }
      return;
    case State::kCommand:
      if (b == kIac) {
        out->push_back(static_cast<char>(b));
        state_ = State::kData;
      } else if (b == kSb) {
        state_ = State::kSubOption;
      } else if (b >= kWill && b <= kDont) {
        state_ = State::kOption;
      } else {
        state_ = State::kData;  // a two-byte command: NOP, GA, AYT, a stray SE...
      }
      return;
    case State::kOption:
      state_ = State::kData;
      return;
    case State::kSubOption:
      // Whatever the option byte is, even 0xFF, it names the option and ends nothing.
      state_ = State::kSub;
      return;
    case State::kSub:
      if (b == kIac) state_ = State::kSubCommand;
      return;
    case State::kSubCommand:
      if (b == kSe) {
        state_ = State::kData;
      } else if (b == kIac) {
        state_ = State::kSub;  // an escaped 0xFF inside the subnegotiation
      } else {
        // A client that never ends its subnegotiation starts another command: the
        // subnegotiation is over and that command is read as one.
        state_ = State::kCommand;
        Take(b, out);
      }
      return;
  }
}

void TelnetEscape(std::span<const uint8_t> in, std::string* out) {
  for (uint8_t b : in) {
    out->push_back(static_cast<char>(b));
    if (b == kIac) out->push_back(static_cast<char>(b));
  }
}

}  // namespace tarvik
