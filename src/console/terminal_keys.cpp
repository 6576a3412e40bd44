#include "console/terminal_keys.h"

#include "console/terminal_glyphs.h"

namespace tarvik {
namespace {

constexpr uint8_t kEsc = 0x1B;

PcKey Extended(uint8_t scan) {
  return PcKey{0, scan};
}

// The final byte of "ESC [ ... X" or "ESC O X" for the keys that end in a letter.
std::optional<PcKey> LetterKey(char final) {
  switch (final) {
    case 'A':
      return Extended(72);
    case 'B':
      return Extended(80);
    case 'C':
      return Extended(77);
    case 'D':
      return Extended(75);
    case 'H':
      return Extended(71);
    case 'F':
      return Extended(79);
    case 'P':
      return Extended(59);
    case 'Q':
      return Extended(60);
    case 'R':
      return Extended(61);
    case 'S':
      return Extended(62);
    case 'Z':
      return Extended(15);  // Shift-Tab
    default:
      return std::nullopt;
  }
}

// "ESC [ n ~" by its first parameter.
std::optional<PcKey> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return Extended(71);
    case 2:
      return Extended(82);
    case 3:
      return Extended(83);
    case 4:
    case 8:
      return Extended(79);
    case 5:
      return Extended(73);
    case 6:
      return Extended(81);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return Extended(static_cast<uint8_t>(59 + n - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return Extended(static_cast<uint8_t>(64 + n - 17));
    case 23:
      return Extended(133);  // F11
    case 24:
      return Extended(134);  // F12
    default:
      return std::nullopt;
  }
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, int64_t now_ms) {
  if (bytes.empty()) return;
  buf_.append(bytes);
  fed_at_ms_ = now_ms;
}

KeyDecoder::Parse KeyDecoder::ParseEscape(PcKey* key, std::size_t* used) const {
  if (buf_.size() < 2) return Parse::kIncomplete;
  char kind = buf_[1];
  if (kind == 'O') {
    if (buf_.size() < 3) return Parse::kIncomplete;
    *used = 3;
    auto k = LetterKey(buf_[2]);
    if (!k) return Parse::kIgnore;
    *key = *k;
    return Parse::kKey;
  }
  if (kind != '[') {
    // Esc followed by an ordinary key (Alt on some terminals): Esc on its own.
    *used = 1;
    *key = PcKey{kEsc, 0};
    return Parse::kKey;
  }
  if (buf_.size() >= 3 && buf_[2] == '[') {  // the Linux console's F1..F5
    if (buf_.size() < 4) return Parse::kIncomplete;
    *used = 4;
    char c = buf_[3];
    if (c < 'A' || c > 'E') return Parse::kIgnore;
    *key = Extended(static_cast<uint8_t>(59 + (c - 'A')));
    return Parse::kKey;
  }
  // CSI: parameter bytes, intermediate bytes, one final byte. Modifiers are ignored, so
  // Ctrl-Up is Up.
  int first = -1;
  bool in_first = true;
  for (std::size_t i = 2; i < buf_.size(); ++i) {
    auto c = static_cast<unsigned char>(buf_[i]);
    if (c >= '0' && c <= '9') {
      if (in_first) first = (first < 0 ? 0 : first * 10) + (c - '0');
      continue;
    }
    if (c >= 0x20 && c <= 0x3F) {
      in_first = false;
      continue;
    }
    *used = i + 1;
    if (c < 0x40 || c > 0x7E) return Parse::kIgnore;  // not a sequence after all
    auto k = c == '~' ? TildeKey(first) : LetterKey(static_cast<char>(c));
    if (!k) return Parse::kIgnore;
    *key = *k;
    return Parse::kKey;
  }
  return Parse::kIncomplete;
}

KeyDecoder::Parse KeyDecoder::ParseUtf8(PcKey* key, std::size_t* used) const {
  auto lead = static_cast<unsigned char>(buf_[0]);
  std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (len == 1 || lead > 0xF7) {  // not UTF-8: the byte as it came
    *used = 1;
    *key = PcKey{lead, 0};
    return Parse::kKey;
  }
  if (buf_.size() < len) return Parse::kIncomplete;
  char32_t cp = lead & (0xFF >> (len + 1));
  for (std::size_t i = 1; i < len; ++i) {
    auto c = static_cast<unsigned char>(buf_[i]);
    if ((c & 0xC0) != 0x80) {
      *used = i;
      return Parse::kIgnore;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  *used = len;
  auto byte = Cp437FromGlyph(cp);
  if (!byte) return Parse::kIgnore;  // a character the PC cannot show
  *key = PcKey{*byte, 0};
  return Parse::kKey;
}

KeyDecoder::Parse KeyDecoder::ParseFront(PcKey* key, std::size_t* used) const {
  auto b = static_cast<unsigned char>(buf_[0]);
  *used = 1;
  if (b == kEsc) return ParseEscape(key, used);
  if (b >= 0x80) return ParseUtf8(key, used);
  if (b == 0x7F) {
    *key = PcKey{8, 0};  // the Backspace key
  } else if (b == 0) {
    *key = Extended(3);  // Ctrl-@, as the PC gives it
  } else {
    *key = PcKey{b, 0};
  }
  return Parse::kKey;
}

std::optional<PcKey> KeyDecoder::Next(int64_t now_ms) {
  while (!buf_.empty()) {
    PcKey key;
    std::size_t used = 1;
    Parse p = ParseFront(&key, &used);
    if (p == Parse::kIncomplete) {
      if (now_ms - fed_at_ms_ < kEscapeWaitMs) return std::nullopt;
      // Nothing more came: the first byte stands alone.
      auto b = static_cast<unsigned char>(buf_[0]);
      buf_.erase(0, 1);
      if (b == kEsc) return PcKey{kEsc, 0};
      continue;  // half a UTF-8 character
    }
    buf_.erase(0, used);
    if (p == Parse::kKey) return key;
  }
  return std::nullopt;
}

}  // namespace tarvik
