// The file headers of a caller's ZMODEM sender, as sz writes them: binary with a 32-bit check
// (escaped bytes included) and hex, with and without the request to resume.
#include "zmodem/zmodem_file_frames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tarvik::zmodem {
namespace {

using Seen = std::vector<std::tuple<std::string, bool, std::optional<uint64_t>>>;

Seen Frames(const std::string& stream, std::size_t piece) {
  Seen seen;
  ZmodemFileFrames frames([&](const std::string& name, bool recover, std::optional<uint64_t> size) {
    seen.emplace_back(name, recover, size);
  });
  for (std::size_t at = 0; at < stream.size(); at += piece) frames.Feed(stream.substr(at, piece));
  return seen;
}

// Bytes as they stand, NULs included.
std::string B(const char* bytes, std::size_t n) {
  return std::string(bytes, n);
}

TEST(ZmodemFileFrames, NamesSizesAndResumeRequests) {
  const std::string zdle(1, '\x18');
  // What sz -r sent before its file, as captured: the hex ZRQINIT, then a binary ZFILE.
  std::string recover = B("*\x18"
                          "B00000000000000\r\x8a\x11",
                          20) +
                        B("*\x18"
                          "C",
                          3) +
                        B("\x04\x00\x00\x00\x03", 5) + B("g\x00\xab\xaa", 4) +
                        B("two.bin\x00"
                          "200000 15316553457 100644",
                          33) +
                        zdle + "k" + "abcd";
  // Without -r, a name with an escaped byte (0x18 travels as ZDLE 'X').
  std::string plain = B("*\x18"
                        "C",
                        3) +
                      B("\x04\x00\x00\x00\x00", 5) + "1234" + "a" + zdle + "Xb" +
                      B("\x00"
                        "5 0 0",
                        6) +
                      zdle + "k" + "abcd";
  // A hex header for the file, then its data, the size ended by the data's end.
  std::string hex = B("**\x18"
                      "B0400000003",
                      14) +
                    "abcd\r\x8a\x11" + "hex.bin" + B("\0", 1) + "1" + zdle + "k";
  Seen expected{{"two.bin", true, 200000},
                {"a\x18"
                 "b",
                 false, 5},
                {"hex.bin", true, 1}};
  for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(4096)}) {
    EXPECT_EQ(Frames(recover + plain + hex, piece), expected) << piece;
  }
}

}  // namespace
}  // namespace tarvik::zmodem
