// The counter copy over bytes, block by block, against the plain line-by-line rule.
#include "books/counter_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "books/counter_reference.h"

namespace tarvik {
namespace {

// Joins the pieces in the order they are put, so a test compares the bytes that come out and not
// how they were cut up.
class StringOut final : public CopyOut {
 public:
  // The piece is copied at once, since CopyInBlocks erases bytes from its buffer after each Take
  // and a view into that buffer would not survive.
  void Put(std::string_view piece) override { text.append(piece); }
  std::string text;
};

// Hands the listing over `block` new bytes at a time, as the door reads it, the unfinished
// line of each call handed in again with the next bytes.
std::string CopyInBlocks(std::string_view listing, const std::vector<std::string>& names,
                         std::size_t block, std::size_t longest_judged = kLongestJudgedLine) {
  CounterCopy copy(names, longest_judged);
  StringOut out;
  std::string held;
  for (std::size_t at = 0;;) {
    // Once the listing is used up `step` is 0, which makes one last call with no new bytes and the
    // final flag set. An empty listing gets that call too.
    std::size_t step = std::min(block, listing.size() - at);
    held.append(listing.substr(at, step));
    at += step;
    // Take returns how many bytes at the front of `held` it is done with. What remains is offered
    // again with the next block in front of it no longer, but behind it.
    held.erase(0, copy.Take(held, step == 0, out));
    if (step == 0) break;
  }
  // After the final call no unfinished line may be left over.
  EXPECT_TRUE(held.empty());
  return out.text;
}

// The smallest sizes part a CR from its LF, 63 to 65 lie on both sides of 64, and even 4096 is
// shorter than the 5000-character lines below.
constexpr std::size_t kBlocks[] = {1, 2, 3, 5, 16, 63, 64, 65, 100, 4096};

// Also with lines longer than a small judged length, which then hold a long line's every way
// of going on and ending across blocks.
void ExpectSameAsReference(std::string_view listing, const std::vector<std::string>& names) {
  // With 20 bytes judged, "FOO.ZIP      [12] a" at 19 bytes is still judged whole, while the
  // filler lines already count as long ones.
  for (std::size_t longest : {kLongestJudgedLine, std::size_t{20}}) {
    std::string expected = test::RaisedByReference(listing, names, longest);
    for (std::size_t block : kBlocks) {
      // A mismatch leaves this helper at the first block size that differs. The calling loop still
      // goes on to its next listing.
      ASSERT_EQ(CopyInBlocks(listing, names, block, longest), expected)
          << "blocks of " << block << ", lines judged by " << longest << " bytes";
    }
  }
}

std::string Lines(std::size_t count, std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.append(line);
  return out;
}

TEST(CounterCopyTest, EqualsTheLineByLineRuleOnTrickyListings) {
  const std::string filler = Lines(40, "OTHER.ZIP     [3] a line that matches nothing\r\n");
  const std::string longer_than_blocks(5000, 'x');
  struct Case {
    const char* what;
    std::string listing;
    std::vector<std::string> names;
  };
  // Names may repeat or be prefixes of each other, and each one that matches raises the line
  // again. With FOO.ZIP, FO, FOO.ZIP and FOO.ZIPX, the line "FOO.ZIP      [1] a" matches three
  // times and ends at [4], and the FOO.ZIPX line matches four times and ends at [5].
  const Case cases[] = {
      {"empty listing", "", {"FOO.ZIP"}},
      {"only an end mark", "\x1a\r\nafter", {"FOO.ZIP"}},
      {"plain CR LF lines", "FOO.ZIP      [12] a\r\nBAR.ZIP      [1] b\r\n", {"FOO.ZIP"}},
      {"lone CR and lone LF", "FOO.ZIP a\rBAR.ZIP b\nFOO.ZIP c\r\rx\n\n", {"FOO.ZIP"}},
      {"LF then CR", "FOO.ZIP\n\rBAR\n\r", {"FOO.ZIP"}},
      {"no final line end", filler + "FOO.ZIP      [7] last", {"FOO.ZIP"}},
      {"final lone CR", filler + "FOO.ZIP      [7] last\r", {"FOO.ZIP"}},
      {"end mark mid-line", "FOO.ZIP [2] x\x1ay\r\nFOO.ZIP [2]\r\n", {"FOO.ZIP"}},
      {"end mark after a CR", filler + "FOO.ZIP\r\x1a\nFOO.ZIP", {"FOO.ZIP"}},
      {"end mark at a line start", filler + "\x1a" + filler, {"OTHER.ZIP"}},
      {"line longer than any block",
       filler + "FOO.ZIP      [4] " + longer_than_blocks + "\r\n" + longer_than_blocks + "\n" +
           filler,
       {"FOO.ZIP"}},
      {"end mark inside a long line",
       filler + "FOO.ZIP      [4] " + longer_than_blocks + "\x1a" + filler, {"FOO.ZIP"}},
      {"long last line without a line end", filler + "FOO.ZIP [4] " + longer_than_blocks,
       {"FOO.ZIP"}},
      {"matching lines throughout", Lines(70, "FOO.ZIP      [9] x\r\nFOO.ZIP\n"), {"FOO.ZIP"}},
      {"names that are prefixes of each other",
       "FOO.ZIP      [1] a\r\nFOO.ZIPX     [1] b\r\nFO           c\r\nF\r\n",
       {"FOO.ZIP", "FO", "FOO.ZIP", "FOO.ZIPX"}},
      {"a name of one letter", filler + "F[1]\r\nG\r\n", {"G", "F"}},
      {"short lines and short names", "A\r\nAB\r\n\r\nB\n", {"AB", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSameAsReference(c.listing, c.names);
  }
}

// Every block boundary falls once on each byte of a line end pair, an end mark and a
// matching line's first byte.
TEST(CounterCopyTest, EqualsTheRuleWithTheBlockBoundaryAtEveryByte) {
  const std::string listing =
      "FOO.ZIP      [8] a\r\nBAR\r\rFOO.ZIP\nx\r\nFOO.ZIP [1]\x1a tail\r\n";
  const std::vector<std::string> names = {"FOO.ZIP"};
  const std::string expected = test::RaisedByReference(listing, names);
  // Both ends are included: cut 0 makes the first call with no bytes, and the last cut hands over
  // the whole listing at once.
  for (std::size_t cut = 0; cut <= listing.size(); ++cut) {
    CounterCopy copy(names);
    StringOut out;
    std::string held = listing.substr(0, cut);
    held.erase(0, copy.Take(held, false, out));
    held += listing.substr(cut);
    held.erase(0, copy.Take(held, false, out));
    // The final call brings nothing new, so it has to finish whatever the two calls before it left
    // in `held`.
    EXPECT_EQ(copy.Take(held, true, out), held.size());
    EXPECT_EQ(out.text, expected) << "cut at " << cut;
  }
}

TEST(CounterCopyTest, EqualsTheRuleOnRandomListings) {
  // The fixed seed gives the same listings on each run, so a round number in a failure message can
  // be reproduced.
  std::mt19937 random(20261220);
  for (int round = 0; round < 300; ++round) {
    std::string listing = test::RandomListing(random, 1 + random() % 60, true);
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameAsReference(listing, test::RandomListingNames());
  }
}

}  // namespace
}  // namespace tarvik
