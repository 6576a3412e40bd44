// Text routines: trimming, words, the accent table and 8.3 path cutting.
#include "util/strings.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvik {
namespace {

// The NUL and the other codes below the space are trimmed too, but just at the right end. \xff
// must stay: as a signed char it is -1, so a signed comparison with the space would drop it.
TEST(TrimRight, DropsTrailingControlsAndSpacesOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"ABC \t\r\n", "ABC"},
      {"  ABC", "  ABC"},
      {"", ""},
      {" \x01\x1f ", ""},
      {"ABC\xff", "ABC\xff"},
      {"A B ", "A B"},
      {std::string("AB\0", 3), "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimRight(c.in), c.out) << c.in;
}

// Words and start positions count from 1, and 0 means there is no such word. In the sample two
// spaces put alpha at 3, and three more after its five letters put beta at 11.
TEST(Words, RunsOfDelimitersSeparateOnce) {
  const CharSet space = SpaceSet();
  const std::string s = "  alpha   beta";
  struct Case {
    int n;
    int start;
    std::string word;
  } cases[] = {{0, 0, ""}, {1, 3, "alpha"}, {2, 11, "beta"}, {3, 0, ""}, {255, 0, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(WordStart(c.n, s, space), c.start) << c.n;
    EXPECT_EQ(WordAt(c.n, s, space), c.word) << c.n;
  }
  EXPECT_EQ(WordAt(1, "", space), "");
  EXPECT_EQ(WordAt(1, "   ", space), "");
  // Only the space delimits: a tab is part of the word.
  EXPECT_EQ(WordAt(1, "a\tb c", space), "a\tb");
  CharSet comma;
  comma.set(',');
  // The two commas together make one gap and no empty word, so the words are x, y and z.
  EXPECT_EQ(WordAt(3, "x,,y,z", comma), "z");
}

TEST(Words, WordReachingTheLastOfTwoHundredFiftyFiveCharacters) {
  const std::string whole(255, 'W');
  EXPECT_EQ(WordAt(1, whole, SpaceSet()), whole);
  EXPECT_EQ(WordAt(2, whole, SpaceSet()), "");
  const std::string tail = std::string(250, ' ') + "LAST!";
  // 250 spaces and five letters fill the text exactly, so the word starts at 251 and ends with the
  // last character allowed.
  EXPECT_EQ(WordStart(1, tail, SpaceSet()), 251);
  EXPECT_EQ(WordAt(1, tail, SpaceSet()), "LAST!");
  // A text never holds more than 255 characters: what lies beyond is not seen.
  EXPECT_EQ(WordAt(2, std::string(255, ' ') + "HIDDEN", SpaceSet()), "");
}

TEST(UpCaseChar, EveryCodeOfThePage) {
  const std::map<int, int> accents = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0x41}, {0x84, 0x8E}, {0x85, 0x41}, {0x86, 0x8F},
      {0x87, 0x80}, {0x88, 0x45}, {0x89, 0x45}, {0x8A, 0x45}, {0x8B, 0x49}, {0x8C, 0x49},
      {0x8D, 0x49}, {0x91, 0x92}, {0x93, 0x4F}, {0x94, 0x99}, {0x95, 0x4F}, {0x96, 0x55},
      {0x97, 0x55}, {0x98, 0x59}, {0xA0, 0x41}, {0xA1, 0x49}, {0xA2, 0x4F}, {0xA3, 0x55},
      {0xA4, 0xA5}, {0xA6, 0x41}, {0xA7, 0x4F}};
  for (int code = 0; code < 256; ++code) {
    int expected = code;
    if (code >= 'a' && code <= 'z') expected = code - 32;
    // The accent table is looked up last, over the plain rule of taking 32 from a to z. A code in
    // neither, such as 0x80, must come back unchanged.
    if (auto it = accents.find(code); it != accents.end()) expected = it->second;
    EXPECT_EQ(static_cast<uint8_t>(UpCaseChar(static_cast<char>(code))), expected)
        << "code " << code;
  }
  // The capitals the table produces stay what they are.
  for (const auto& [in, out] : accents) {
    EXPECT_EQ(static_cast<uint8_t>(UpCaseChar(static_cast<char>(out))), out) << "code " << out;
  }
}

TEST(UpperCase, KeepsLengthAndUnmappedCodes) {
  // The literals are split because a hex escape takes in every hex digit that follows: written in
  // one piece, the a of "and" would become part of the escape.
  EXPECT_EQ(UpperCase("\xa4"
                      "and\xa3"),
            "\xa5"
            "ANDU");
  EXPECT_EQ(UpperCase("\xe1\x80"), "\xe1\x80");
  EXPECT_EQ(UpperCase("foo.zip 12"), "FOO.ZIP 12");
  EXPECT_EQ(UpperCase(std::string("a\0b", 3)), std::string("A\0B", 3));
  EXPECT_EQ(UpperCase(""), "");
}

// The last dot of a component starts its extension. What precedes it is cut to eight characters
// and the extension to three, so MANYDOTS.IN.A.NAME gives MANYDOTS.NAM. Backslash, slash, colon
// and NUL each end a component and are kept. In the 65-character name ending in .TXTX the dot is
// the 61st character, so it is still seen.
TEST(ShortenPath, CutsEveryComponentToEightThree) {
  const std::string long64 = std::string(60, 'N') + "1234";  // 64 characters
  struct Case {
    std::string in, out;
  } cases[] = {
      {"C:\\LONGDIRNAME\\FILENAME12.TEXT", "C:\\LONGDIRN\\FILENAME.TEX"},
      {"", ""},
      {"README.TEXT", "README.TEX"},
      {"A.B.C", "A.B.C"},
      {"VERYLONGNAME", "VERYLONG"},
      {".PROFILE", ".PRO"},
      {"C:\\DIR\\", "C:\\DIR\\"},
      {"C:\\LONGDIRNAME\\", "C:\\LONGDIRN\\"},
      {"D:\\X\\Y.Z", "D:\\X\\Y.Z"},
      {"A/VERYLONGNAME", "A/VERYLO"},
      {"C:", "C:"},
      {"C:FILENAME12.TXT", "C:FILENAME.TXT"},
      {"\\\\SERVER\\SHARE", "\\\\SERVER\\SHARE"},
      {"X:\\..\\A", "X:\\..\\A"},
      {"NAME.", "NAME."},
      {"MANYDOTS.IN.A.NAME", "MANYDOTS.NAM"},
      {std::string("LONGNAME12\0EXTENDED.TXT", 23), std::string("LONGNAME\0EXTENDED.TXT", 21)},
      // A dot beyond the 64th character of a component is never seen.
      {long64 + ".TXT", "NNNNNNNN"},
      {"C:\\" + long64 + ".TXT\\F", "C:\\NNNNNNNN\\F"},
      {std::string(59, 'N') + ".TXT", "NNNNNNNN.TXT"},
      {std::string(60, 'N') + ".TXTX", "NNNNNNNN.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenPath(c.in), c.out) << c.in;
}

TEST(ShortenPath, TwoHundredFiftyFiveCharacters) {
  std::string path;
  while (path.size() < 255) path += "\\ABCDEFGHIJK.LMNOP";
  // Each round adds 18 characters, so 15 rounds make 270 and the cut to 255 leaves 14 whole
  // components and "\\AB". Shortening takes each whole component from 18 characters to 13.
  path.resize(255);
  std::string cut = ShortenPath(path);
  EXPECT_EQ(cut.substr(0, 26), "\\ABCDEFGH.LMN\\ABCDEFGH.LMN");
  EXPECT_LE(cut.size(), 255u);
}

}  // namespace
}  // namespace tarvik
