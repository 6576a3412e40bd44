// Keys typed on a terminal, turned into the PC keyboard's codes: an ordinary key is its
// character (code page 437), an extended key is 0 with the PC scan code (Up 72, Down 80,
// Left 75, Right 77, Home 71, End 79, PgUp 73, PgDn 81, Ins 82, Del 83, F1..F10 59..68).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

struct PcKey {
  uint8_t ch = 0;    // 0: an extended key
  uint8_t scan = 0;  // the scan code of an extended key
  bool operator==(const PcKey&) const = default;
};

class KeyDecoder {
 public:
  // How long the start of an escape sequence waits for the rest before it counts as Esc.
  static constexpr int64_t kEscapeWaitMs = 40;

  void Feed(std::string_view bytes, int64_t now_ms);
  // The next whole key; an unfinished escape sequence counts as the Esc key (and what follows
  // as keys of their own) once it has waited kEscapeWaitMs.
  std::optional<PcKey> Next(int64_t now_ms);
  // Bytes of an unfinished sequence are held.
  bool Partial() const { return !buf_.empty(); }
  void Clear() { buf_.clear(); }

 private:
  enum class Parse { kKey, kIgnore, kIncomplete };
  Parse ParseFront(PcKey* key, std::size_t* used) const;
  Parse ParseEscape(PcKey* key, std::size_t* used) const;
  Parse ParseUtf8(PcKey* key, std::size_t* used) const;

  std::string buf_;
  int64_t fed_at_ms_ = 0;
};

}  // namespace tarvik
