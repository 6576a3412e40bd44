// The telnet byte stream of a connection the board has already negotiated: what the caller
// sends is freed of telnet commands, what goes to the caller has its 0xFF bytes doubled.
// Nothing is ever answered, so the board's negotiation stands. Pure byte rules, shared by
// the door's line and the transfer program's relay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tarvik {

class TelnetDecoder {
 public:
  // Appends the data bytes among `in` to *out. Commands, negotiations and subnegotiations
  // of any length are dropped whole, also when they are split across calls; IAC IAC is one
  // 0xFF data byte.
  void Decode(std::span<const uint8_t> in, std::string* out);

 private:
  enum class State : uint8_t { kData, kCommand, kOption, kSubOption, kSub, kSubCommand };
  void Take(uint8_t b, std::string* out);

  State state_ = State::kData;
};

// Appends `in` to *out with every 0xFF doubled, so the peer reads it as data.
void TelnetEscape(std::span<const uint8_t> in, std::string* out);

// A telnet client ends a typed line with CR LF or CR NUL: both are one Enter, a CR, at once.
// Keep() says whether a data byte is kept; the LF or NUL right after a CR is not.
class EnterFolder {
 public:
  bool Keep(uint8_t b) {
    bool drop = after_cr_ && (b == '\n' || b == 0);
    after_cr_ = !drop && b == '\r';
    return !drop;
  }

 private:
  bool after_cr_ = false;
};

}  // namespace tarvik
