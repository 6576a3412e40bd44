/*
 * Feeds byte pieces, cut as separate reads might cut them, to one CallerTranscript and compares
 * the joined Take results plus Finish with the expected text. Each case gets a fresh transcript,
 * so bytes held back in one cannot leak into the next.
 */
#include "common/caller_transcript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

std::string Transcript(const std::vector<std::string>& pieces) {
  CallerTranscript transcript;
  std::string out;
  for (const std::string& piece : pieces) out += transcript.Take(piece);
  return out + transcript.Finish();
}

TEST(CallerTranscript, ShowsTheTextAndNoScreenControl) {
  struct Case {
    std::vector<std::string> pieces;
    std::string shown;
  };
  // The \x9b literal is split because its hex escape would otherwise swallow the 2.
  const Case cases[] = {
      {{"Goodbye.\r\n\x1b[2JTarvik v2.1\n\r"}, "Goodbye.\nTarvik v2.1\n"},
      // A clear-screen cut by the reads is still dropped whole.
      {{"a\x1b", "[2", "Jb"}, "ab"},
      {{"a\x1b["}, "a^[["},  // the bytes ended inside it
      {{"\x1b[1;31mred\x1b[0m\a\b \b"}, "^[[1;31mred^[[0m^G^H ^H"},
      {{"tab\there\x7f"}, "tab\there^?"},
      {{std::string("\x9b"
                    "2J\xe9",
                    4)},
       "M-^[2JM-i"},
      {{std::string("a\0b", 3)}, "a^@b"},
  };
  for (const Case& c : cases) EXPECT_EQ(Transcript(c.pieces), c.shown) << c.shown;
}

}  // namespace
}  // namespace tarvik
