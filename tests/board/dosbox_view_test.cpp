// DOSBox's names for the board's files, as DOSBox 0.74 lists them (the cases were read from its
// DIR): 8.3 names in upper case, longer ones shortened and numbered in the directory's order.
#include <gtest/gtest.h>

#include "board/dosbox_view.h"

namespace tarvik {
namespace {

TEST(DosboxView, NamesAreShownAsDosboxShowsThem) {
  const std::vector<std::string> collide = {"collide-11", "collide-10", "collide-6", "collide-3",
                                            "collide-2",  "collide-7",  "collide-1", "collide-9",
                                            "collide-5",  "collide-4",  "collide-8"};
  struct Case {
    std::string name;
    std::vector<std::string> entries;
    std::optional<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"short", {"short"}, "SHORT"},
      {"Xfer.com", {"Xfer.com"}, "XFER.COM"},
      {"AB+CD", {"AB+CD"}, "AB+CD"},
      {"node-one-long", {"NODE-ONE-third", "node-one-longer", "node-one-long"}, "NODE-O~3"},
      {"NODE-ONE-third", {"NODE-ONE-third", "node-one-longer", "node-one-long"}, "NODE-O~1"},
      // The letters kept, not the extension, make names share a number.
      {"abcdefghij", {"abcdefgh.text", "ab.text", "abcdefghij"}, "ABCDEF~2"},
      {"abcdefgh.text", {"abcdefgh.text", "ab.text", "abcdefghij"}, "ABCDEF~1.TEX"},
      {"ab.text", {"abcdefgh.text", "ab.text", "abcdefghij"}, "AB~1.TEX"},
      {"verylongname.txt2", {"verylongname.txt2"}, "VERYLO~1.TXT"},
      {"collide-4", collide, "COLLI~10"},
      {"collide-11", collide, "COLLID~1"},
      // Names DOSBox shortens by rules not followed here.
      {"with space", {"with space"}, std::nullopt},
      {"a.b.c", {"a.b.c"}, std::nullopt},
      {".hidden", {".hidden"}, std::nullopt},
      {"\xC3\xA9-accent", {"\xC3\xA9-accent"}, std::nullopt},
      {"withspace-long", {"with space", "withspace-long"}, std::nullopt},
      // An 8.3 name that reads like the short name, and a name that is not there.
      {"node-one-long", {"NODE-O~1", "node-one-long"}, std::nullopt},
      {"node-one-long", {"node-one-longer"}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DosboxName(c.name, c.entries), c.shown) << c.name;
}

}  // namespace
}  // namespace tarvik
