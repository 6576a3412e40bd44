// The file headers of a caller's ZMODEM sender, as sz writes them: binary with a 32-bit check
// (escaped bytes included) and hex, with and without the request to resume.
#include "zmodem/zmodem_file_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tarvik::zmodem {
namespace {

using Seen = std::vector<std::pair<std::string, bool>>;

Seen Frames(const std::string& stream, std::size_t piece) {
  Seen seen;
  ZmodemFileFrames frames(
      [&](const std::string& name, bool recover) { seen.emplace_back(name, recover); });
  for (std::size_t at = 0; at < stream.size(); at += piece) frames.Feed(stream.substr(at, piece));
  return seen;
}

TEST(ZmodemFileFrames, NamesAndResumeRequests) {
  const std::string zdle(1, '\x18');
  // What sz -r sent before its file, as captured: the hex ZRQINIT, then a binary ZFILE.
  std::string recover = std::string(
                            "*\x18"
                            "B00000000000000\r\x8a\x11") +
                        "*\x18"
                        "C" +
                        std::string("\x04\x00\x00\x00\x03", 5) + std::string("g\x00\xab\xaa", 4) +
                        std::string(
                            "two.bin\x00"
                            "200000 15316553457 100644",
                            33) +
                        zdle + "k" + "abcd";
  // Without -r, a name with an escaped byte (0x18 travels as ZDLE 'X').
  std::string plain = std::string(
                          "*\x18"
                          "C") +
                      std::string("\x04\x00\x00\x00\x00", 5) + "1234" + "a" + zdle + "Xb" +
                      std::string(
                          "\x00"
                          "5 0 0",
                          6) +
                      zdle + "k" + "abcd";
  // A hex header for the file, then its data.
  std::string hex = std::string(
                        "**\x18"
                        "B0400000003") +
                    "abcd\r\x8a\x11" + "hex.bin" + std::string(1, '\0') + "1" + zdle + "k";
  for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(4096)}) {
    EXPECT_EQ(Frames(recover + plain + hex, piece), (Seen{{"two.bin", true},
                                                          {"a\x18"
                                                           "b",
                                                           false},
                                                          {"hex.bin", true}}))
        << piece;
  }
}

}  // namespace
}  // namespace tarvik::zmodem
