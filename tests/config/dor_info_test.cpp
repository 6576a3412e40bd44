/*
 * Runs ReadDorInfo on a drop file and checks the text it returns: line twelve with its blanks
 * untouched, or an empty text when the file has fewer lines. A missing file stops the run.
 */
#include "config/config_steps.h"
#include "config_step_fixture.h"

namespace tarvik::test {
namespace {

using DorInfoTest = ConfigStepTest;

TEST_F(DorInfoTest, GivesLineTwelveAsItStands) {
  dir.Write("DORINFO1.DEF", MakeDorInfo("  45 \t"));
  std::string minutes;
  ASSERT_TRUE(RunStep([&] { minutes = ReadDorInfo(); }).returned());
  EXPECT_EQ(minutes, "  45 \t");
  EXPECT_EQ(Row1(), "Reading DorInfo1.Def");
  // The recorded output keeps the trailing blanks that Row1 does not show.
  EXPECT_EQ(console.written, "Reading DorInfo1.Def   ");
}

TEST_F(DorInfoTest, AShortFileGivesAnEmptyLine) {
  dir.Write("DorInfo1.Def", CrLfLines({"ONE", "TWO", "THREE"}));
  std::string minutes = "unset";
  ASSERT_TRUE(RunStep([&] { minutes = ReadDorInfo(); }).returned());
  EXPECT_EQ(minutes, "");
}

TEST_F(DorInfoTest, MissingFileStopsWithItsMessage) {
  ASSERT_TRUE(RunStep([] { ReadDorInfo(); }).stopped());
  EXPECT_EQ(Row1(), "Reading DorInfo1.Def   Dorinfo1.Def file NOT found!");
}

}  // namespace
}  // namespace tarvik::test
