/*
 * Checks the download ratio rule of Limits.Ctl. ReadLimits takes the allowance as text and gives
 * it back unchanged, or gives "10" when the caller's downloads per upload exceed the ratio of the
 * line that decides. The caller's level and file counts come from g_run.Caller, so SetCaller has
 * to run before Limits.
 */
#include "config/read_limits.h"

#include "config/config_steps.h"
#include "config_step_fixture.h"

namespace tarvik::test {
namespace {

// A Limits.Ctl line: the level, six other fields, then the ratio.
std::string LimitsLine(const std::string& level, const std::string& ratio) {
  // This makes eight words, the fewest that set a ratio.
  return level + " 120 60 0 0 0 0 " + ratio;
}

// 5/2 is 2.5 and goes down to 2, 7/2 is 3.5 and goes up to 4; other fractions go to the nearer
// number, as 11/3 does to 4.
TEST(LimitsRatio, RoundsHalvesToTheEvenNeighbour) {
  EXPECT_EQ(RoundedRatio(5, 2), 2u);
  EXPECT_EQ(RoundedRatio(7, 2), 4u);
  EXPECT_EQ(RoundedRatio(3, 2), 2u);
  EXPECT_EQ(RoundedRatio(10, 3), 3u);
  EXPECT_EQ(RoundedRatio(11, 3), 4u);
  EXPECT_EQ(RoundedRatio(0, 7), 0u);
  EXPECT_EQ(RoundedRatio(65535, 1), 65535u);
}

class ReadLimitsTest : public ConfigStepTest {
 protected:
  // A tag from another step, so a test can see that ReadLimits does not set its own.
  ReadLimitsTest() { g_run.CurrentProcedure = "Procedure(RunBimodem)"; }
  void SetCaller(uint16_t security, uint16_t uploads, uint16_t downloads) {
    CallerSpec spec;
    spec.security = security;
    spec.upload_files = uploads;
    spec.download_files = downloads;
    std::string record = MakeExitInfo(spec);
    std::copy(record.begin(), record.end(), g_run.Caller.bytes().begin());
  }
  std::string Limits(std::string_view allowance) {
    std::string result;
    // An EXPECT is used here because an ASSERT cannot stand in a function that returns a value.
    StepOutcome out = RunStep([&] { result = ReadLimits(allowance); });
    EXPECT_TRUE(out.returned());
    return result;
  }
};

// The first line whose level is at least the caller's and whose ratio is above 0 decides. For
// level 20, the line for 10 is too low and the one for 20 has ratio 0, so 30 decides with ratio 3:
// 7 downloads to 2 uploads round to 4 and give "10", 5 to 2 round to 2 and keep the allowance.
// Without uploads the downloads themselves are compared with the ratio.
TEST_F(ReadLimitsTest, TheFirstLineWithAFittingLevelAndARatioDecides) {
  struct Case {
    const char* what;
    uint16_t security, uploads, downloads;
    std::vector<std::string> lines;
    const char* result;
  };
  const std::vector<std::string> levels = {LimitsLine("10", "5"), LimitsLine("20", "0"),
                                           LimitsLine("30", "3")};
  // The out-of-range cases would give other results if cut to 16 bits: 65539 would become ratio 3,
  // and 99 downloads would then exceed it. "$1E" is 30.
  const Case cases[] = {
      {"30 decides: 7/2 rounds to 4, above 3", 20, 2, 7, levels, "10"},
      {"30 decides: 5/2 rounds to 2", 20, 2, 5, levels, "300000"},
      {"10 decides for level 10: 7/2 is within 5", 10, 2, 7, levels, "300000"},
      {"no uploads, 3 downloads within 3", 20, 0, 3, levels, "300000"},
      {"no uploads, 4 downloads above 3", 20, 0, 4, levels, "10"},
      {"fewer than eight words set no ratio", 20, 0, 99, {"30 120 60 0 0 0 0"}, "300000"},
      {"a line above the caller's level is passed over", 40, 0, 99, levels, "300000"},
      {"a later deciding line is not read",
       5,
       0,
       6,
       {LimitsLine("10", "5"), LimitsLine("20", "9")},
       "10"},
      {"hexadecimal and signed words are numbers", 20, 1, 4, {LimitsLine("$1E", "+3")}, "10"},
      {"a word that is no number counts 0", 20, 1, 4, {LimitsLine("thirty", "3")}, "300000"},
      {"a negative level sets no rule", 20, 0, 99, {LimitsLine("-1", "3")}, "300000"},
      {"a level above 65535 sets no rule", 20, 0, 99, {LimitsLine("65536", "3")}, "300000"},
      {"a negative ratio sets no rule",
       20,
       0,
       99,
       {LimitsLine("30", "-3"), LimitsLine("40", "2")},
       "10"},
      {"a ratio above 65535 sets no rule", 20, 0, 99, {LimitsLine("30", "65539")}, "300000"},
      {"an empty file decides nothing", 20, 0, 99, {}, "300000"},
  };
  for (const Case& c : cases) {
    SetCaller(c.security, c.uploads, c.downloads);
    std::string text;
    for (const auto& l : c.lines) text += l + "\r\n";
    dir.Write("LIMITS.CTL", text);
    EXPECT_EQ(Limits("300000"), c.result) << c.what;
  }
}

TEST_F(ReadLimitsTest, WritesItsProgressTextAndKeepsTheCallersTag) {
  SetCaller(20, 0, 99);
  dir.Write("Limits.Ctl", CrLfLines({LimitsLine("30", "3")}));
  EXPECT_EQ(Limits("300000"), "10");
  EXPECT_EQ(console.written, "Reading Limits.Ctl    ");
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(RunBimodem)");
}

// Unlike the other configuration files, this one is optional.
TEST_F(ReadLimitsTest, MissingFileKeepsTheAllowanceWithoutAMessage) {
  SetCaller(20, 0, 99);
  EXPECT_EQ(Limits("300000"), "300000");
  EXPECT_EQ(console.written, "Reading Limits.Ctl    ");
}

TEST_F(ReadLimitsTest, AnExhaustedAllowanceIsNotCheckedButStillShowsTheProgressText) {
  SetCaller(20, 0, 0);
  dir.Write("Limits.Ctl", CrLfLines({LimitsLine("30", "3")}));
  EXPECT_EQ(Limits("10"), "10");
  EXPECT_EQ(Row1(), "Reading Limits.Ctl");
  EXPECT_EQ(console.written, "Reading Limits.Ctl    ");
}

}  // namespace
}  // namespace tarvik::test
