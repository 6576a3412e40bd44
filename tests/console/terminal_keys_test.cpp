// Keys typed on a terminal as the PC keyboard gives them, and the PC's glyphs as Unicode.
#include "console/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal_glyphs.h"

namespace tarvik {
namespace {

// Feeds everything at time 1000 and takes keys until none is ready. With the default wait of 0 no
// time passes, so a lone Esc at the end would stay pending and not be returned.
std::vector<PcKey> Decode(std::string_view bytes, int64_t wait_ms = 0) {
  KeyDecoder d;
  d.Feed(bytes, 1000);
  std::vector<PcKey> keys;
  while (auto k = d.Next(1000 + wait_ms)) keys.push_back(*k);
  return keys;
}

// An extended key: the character is 0 and the scan code tells which key it was.
PcKey Ext(uint8_t scan) {
  return PcKey{0, scan};
}
PcKey Ch(uint8_t ch) {
  return PcKey{ch, 0};
}

TEST(KeyDecoder, SequencesGiveScanCodes) {
  struct Case {
    const char* bytes;
    PcKey key;
  };
  // Different sequences may give one key: a modifier as in "\x1b[1;5A" is ignored, leaving 72.
  // UTF-8 input comes out as the single code page 437 byte.
  const Case cases[] = {
      {"\x1b[A", Ext(72)},
      {"\x1b[B", Ext(80)},
      {"\x1b[D", Ext(75)},
      {"\x1b[C", Ext(77)},
      {"\x1bOA", Ext(72)},
      {"\x1b[H", Ext(71)},
      {"\x1b[F", Ext(79)},
      {"\x1b[1~", Ext(71)},
      {"\x1b[4~", Ext(79)},
      {"\x1b[5~", Ext(73)},
      {"\x1b[6~", Ext(81)},
      {"\x1b[2~", Ext(82)},
      {"\x1b[3~", Ext(83)},
      {"\x1bOP", Ext(59)},
      {"\x1bOS", Ext(62)},
      {"\x1b[[A", Ext(59)},
      {"\x1b[15~", Ext(63)},
      {"\x1b[17~", Ext(64)},
      {"\x1b[21~", Ext(68)},
      {"\x1b[1;5A", Ext(72)},
      {"\x1b[3;2~", Ext(83)},
      {"\x7f", Ch(8)},
      {"\r", Ch(13)},
      {"\xc3\xa9", Ch(0x82)},
      {"\xe2\x96\xa0", Ch(0xFE)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    // Comparing whole vectors also catches leftover bytes that come out as extra keys.
    EXPECT_EQ(Decode(c.bytes), std::vector<PcKey>{c.key});
  }
}

TEST(KeyDecoder, UnknownSequencesAndUnshownCharactersAreDropped) {
  // The euro sign has no place in code page 437, so it gives no key at all, not a substitute.
  EXPECT_EQ(Decode("\x1b[99~x\x1b[200~y\xe2\x82\xac"), (std::vector<PcKey>{Ch('x'), Ch('y')}));
}

TEST(KeyDecoder, EscapeAloneWaitsForTheRestOfASequence) {
  KeyDecoder d;
  d.Feed("\x1b", 1000);
  EXPECT_FALSE(d.Next(1010).has_value());  // the rest may still come
  d.Feed("[A", 1020);
  EXPECT_EQ(d.Next(1020), Ext(72));
  d.Feed("\x1b", 2000);
  // The wait is over at exactly kEscapeWaitMs, not only after it.
  EXPECT_EQ(d.Next(2000 + KeyDecoder::kEscapeWaitMs), Ch(27));
  EXPECT_FALSE(d.Partial());
  // Esc followed by an ordinary key is Esc, then that key.
  EXPECT_EQ(Decode("\x1bx"), (std::vector<PcKey>{Ch(27), Ch('x')}));
}

TEST(Cp437Glyphs, EachByteFromOneUpHasItsOwnGlyph) {
  EXPECT_EQ(Cp437Glyph(0xFE), U'\u25A0');
  EXPECT_EQ(Cp437Glyph(0xB3), U'\u2502');
  EXPECT_EQ(Cp437Glyph(0x01), U'\u263A');
  EXPECT_EQ(Cp437Glyph('A'), U'A');
  // The round trip also proves the upper glyphs distinct: if two bytes shared one, the way back
  // could give only one of them.
  for (int b = 128; b < 256; ++b) {
    EXPECT_EQ(Cp437FromGlyph(Cp437Glyph(static_cast<uint8_t>(b))), b) << b;
  }
  std::string out;
  AppendCp437Glyph(out, 0xFE);
  EXPECT_EQ(out, "\xE2\x96\xA0");
}

}  // namespace
}  // namespace tarvik
