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

// One line's byte rules: on a telnet line the decoder and the escape above, on a plain one
// every byte as it is; and the Enter folding of what the caller types.
class LineCodec {
 public:
  explicit LineCodec(bool telnet) : telnet_(telnet) {}
  bool telnet() const { return telnet_; }

  // Appends the data bytes among the line's bytes to *out.
  void Decode(std::span<const uint8_t> from_line, std::string* out) {
    if (telnet_) {
      decoder_.Decode(from_line, out);
    } else {
      out->append(reinterpret_cast<const char*>(from_line.data()), from_line.size());
    }
  }
  // Appends data as bytes for the line to *out.
  void Encode(std::span<const uint8_t> data, std::string* out) const {
    if (telnet_) {
      TelnetEscape(data, out);
    } else {
      out->append(reinterpret_cast<const char*>(data.data()), data.size());
    }
  }
  // Whether a data byte the caller typed is kept (see EnterFolder).
  bool KeepTyped(uint8_t b) { return enter_.Keep(b); }

 private:
  bool telnet_;
  TelnetDecoder decoder_;
  EnterFolder enter_;
};

}  // namespace tarvik
