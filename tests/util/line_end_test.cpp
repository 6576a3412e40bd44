// Finding line ends a word or a vector at a time must agree with looking at each byte.
#include "util/line_end.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tarvik {
namespace {

std::size_t NaiveLineEnd(const std::string& s, std::size_t from) {
  std::size_t i = from;
  while (i < s.size() && s[i] != '\r' && s[i] != '\n' && s[i] != '\x1a') ++i;
  return i;
}

// Line ends sparse and dense, at every offset of the 16- and 64-byte steps, in blocks whose
// sizes are not multiples of either; bytes above 0x7F must not pass for line ends.
TEST(LineEndTest, AgreesWithAByteByByteLook) {
  std::mt19937 random(7);
  const std::string alphabet = std::string("ab \xff\x80\x8d\x8a\x9a\x0d\x0a\x1a", 11);
  for (int round = 0; round < 400; ++round) {
    std::string s(random() % 300, 'x');
    int density = 1 + static_cast<int>(random() % 40);
    for (char& c : s) {
      if (static_cast<int>(random() % density) == 0) c = alphabet[random() % alphabet.size()];
    }
    for (std::size_t from = 0; from <= s.size(); ++from) {
      ASSERT_EQ(from + FindLineEnd(s.data() + from, s.size() - from), NaiveLineEnd(s, from))
          << "round " << round << " from " << from;
    }
    LineEnds ends(s.data(), s.size());
    for (std::size_t from = 0; from <= s.size(); from += 1 + random() % 5) {
      ASSERT_EQ(ends.Next(from), NaiveLineEnd(s, from)) << "round " << round << " from " << from;
    }
  }
}

}  // namespace
}  // namespace tarvik
