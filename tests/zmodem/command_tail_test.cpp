/*
 * Checks how the words after a program's name become a configuration file, a log name, a speed, an
 * allowance and a number of minutes. An option word is followed by its value as a separate word,
 * while /E0 and /F stand alone. The two names are required and their absence gives an empty
 * result; numbers are more forgiving.
 */
#include "zmodem/command_tail.h"

#include <gtest/gtest.h>

namespace tarvik::zmodem {
namespace {

std::vector<std::string> Words(std::initializer_list<const char*> w) {
  return {w.begin(), w.end()};
}

TEST(CommandTail, TheTailTheDoorBuilds) {
  std::string error;
  auto r = ParseCommandTail(Words({"/C", "C:\\BIMODEM\\BIMODEM.CFG", "/\x10", "T$R$V$K.TMP", "/B",
                                   "2400", "/S", "300000", "/T", "45", "/E0", "/F"}),
                            &error);
  ASSERT_TRUE(r.has_value()) << error;
  EXPECT_EQ(r->config_file, "C:\\BIMODEM\\BIMODEM.CFG");
  EXPECT_EQ(r->log_name, "T$R$V$K.TMP");
  EXPECT_EQ(r->speed, 2400u);
  EXPECT_EQ(r->allowance, 300000u);
  EXPECT_EQ(r->minutes, 45u);
}

// The door cuts a long tail at 79 characters: what is missing or cut counts as 0.
TEST(CommandTail, ACutTailLosesItsLastValues) {
  std::string error;
  auto r = ParseCommandTail(Words({"/C", "C:\\A\\VERY\\LONG\\PATH\\TO\\THE\\CONFIG.CFG", "/\x10",
                                   "T$R$V$K.TMP", "/B", "2400", "/S", "-5", "/T"}),
                            &error);
  ASSERT_TRUE(r.has_value()) << error;
  // "-5" is no valid allowance and /T has no word after it, yet both give 0 and the parse
  // succeeds.
  EXPECT_EQ(r->allowance, 0u);
  EXPECT_EQ(r->minutes, 0u);
}

TEST(CommandTail, ConfigurationAndLogMustBeNamed) {
  std::string error;
  // In turn: no configuration, no log, and a /C with nothing after it.
  EXPECT_FALSE(ParseCommandTail(Words({"/\x10", "LOG"}), &error).has_value());
  EXPECT_FALSE(ParseCommandTail(Words({"/C", "CFG", "/B", "2400"}), &error).has_value());
  EXPECT_FALSE(ParseCommandTail(Words({"/C"}), &error).has_value());
}

}  // namespace
}  // namespace tarvik::zmodem
