/*
 * Feeds hand-built byte streams through the telnet decoder, the escaper and the Enter filter, and
 * compares what comes out. The decoder carries its state from one call to the next, so the tests
 * either give it a whole stream at once or cut a stream in two and go on with the same decoder.
 * Escaping is also checked by decoding its result back to the input.
 */
#include "platform/line/telnet_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik::test {
namespace {

std::string Decode(TelnetDecoder& decoder, const std::string& in) {
  std::string out;
  decoder.Decode({reinterpret_cast<const uint8_t*>(in.data()), in.size()}, &out);
  return out;
}

std::string Decoded(const std::string& in) {
  TelnetDecoder decoder;
  return Decode(decoder, in);
}

// Takes ints because values such as 255 would be a narrowing error in a list of char. Zeros are
// kept, as the string grows byte by byte.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

TEST(TelnetDecoder, KeepsDataAndDropsEveryKindOfCommand) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain\r\n", "plain\r\n"},
      {Bytes({'a', 255, 255, 'b'}), Bytes({'a', 255, 'b'})},
      {Bytes({'a', 255, 241, 'b', 255, 249}), "ab"},               // NOP, GA
      {Bytes({255, 251, 1, 'x', 255, 254, 255, 'y'}), "xy"},       // WILL ECHO, DONT with 0xFF
      {Bytes({255, 250, 31, 0, 80, 0, 24, 255, 240, 'z'}), "z"},   // window size
      {Bytes({255, 250, 24, 255, 255, 'a', 255, 240, 'k'}), "k"},  // IAC IAC inside
      {Bytes({255, 250, 255, 'a', 255, 240, 'k'}), "k"},           // option byte 0xFF
      {Bytes({255, 250, 24, 'a', 255, 253, 1, 'k'}), "k"},         // never ended: DO ends it
      {Bytes({255, 250, 24, 'a', 255, 255}), ""},                  // still inside at the end
      {Bytes({255, 240, 'q'}), "q"},                               // a stray SE
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.in), c.out) << testing::PrintToString(c.in);
}

// A subnegotiation is dropped whole whatever its length, and wherever the segments split it.
TEST(TelnetDecoder, SubnegotiationOfAnyLengthSplitAnywhere) {
  // The stream is 6 + 20005 + 5 = 20016 bytes. Cuts at 6, 7 and 8 fall before IAC, between IAC and
  // SB, and after SB; 16390 falls inside the body; the last two, 20009 and 20010, fall before the
  // closing IAC and between it and SE.
  std::string sub = Bytes({255, 250, 24}) + std::string(20000, 'T') + Bytes({255, 240});
  std::string stream = "before" + sub + "after";
  EXPECT_EQ(Decoded(stream), "beforeafter");
  for (std::size_t cut : {std::size_t{6}, std::size_t{7}, std::size_t{8}, std::size_t{16390},
                          stream.size() - 7, stream.size() - 6}) {
    TelnetDecoder decoder;
    std::string out = Decode(decoder, stream.substr(0, cut));
    out += Decode(decoder, stream.substr(cut));
    // EXPECT_TRUE keeps a failure from printing thousands of bytes; the size is enough to tell
    // what leaked.
    EXPECT_TRUE(out == "beforeafter") << "cut at " << cut << ": " << out.size() << " bytes";
  }
}

TEST(TelnetEscape, DoublesOnly0xFF) {
  std::string in = Bytes({0, 'a', 255, 13, 255});
  std::string out;
  TelnetEscape({reinterpret_cast<const uint8_t*>(in.data()), in.size()}, &out);
  EXPECT_EQ(out, Bytes({0, 'a', 255, 255, 13, 255, 255}));
  EXPECT_EQ(Decoded(out), in);
}

TEST(EnterFolder, CrLfAndCrNulAreOneEnter) {
  EnterFolder folder;
  std::string kept;
  // The length 11 is needed because the NUL would otherwise end the text. The LF after "a\r" and
  // the NUL after "b\r" are dropped, the LF after "c" stays, and of the closing CR CR LF both CRs
  // stay.
  for (char c : std::string("a\r\nb\r\0c\n\r\r\n", 11)) {
    if (folder.Keep(static_cast<uint8_t>(c))) kept.push_back(c);
  }
  EXPECT_EQ(kept, std::string("a\rb\rc\n\r\r"));
}

}  // namespace
}  // namespace tarvik::test
