// What the caller's side of the line does to the local screen: the usual screen sequences act
// on the model, everything else is dropped or shown as a glyph, and the plain lines of a log
// never carry a control byte.
#include "console/caller_echo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_renderer.h"
#include "console/screen_model.h"

namespace tarvik {
namespace {

struct EchoCase {
  const char* name;
  std::vector<std::string> fed;  // one Feed each, so sequences split over calls are covered
  std::vector<std::pair<int, std::string>> rows;
  int x, y;  // cursor afterwards, 0-based
};

TEST(CallerEcho, ActsLikeTheCallersTerminalWithoutPassingAnythingOn) {
  const std::vector<EchoCase> cases = {
      {"text, line feed then return, backspace", {"Name\n\rab\bc"}, {{0, "Name"}, {1, "ac"}}, 2, 1},
      {"the door's clear screen clears and homes",
       {"old text", "\x1b[2J", "new"},
       {{0, "new"}},
       3,
       0},
      {"a sequence split over single bytes", {"x", "\x1b", "[", "2", "J", "y"}, {{0, "y"}}, 1, 0},
      {"cursor placing and moving, kept inside the screen",
       {"\x1b[3;5Ha\x1b[2Ab\x1b[99Cc\x1b[200;1Hd\x1b[Ae"},
       {{0, "     b" + std::string(73, ' ') + "c"}, {2, "    a"}, {23, " e"}, {24, "d"}},
       2,
       23},
      {"erasing the rest of the line and of the screen",
       {"abcdef\r\n123456\x1b[1;3H\x1b[K\x1b[2;4H\x1b[1K"},
       {{0, "ab"}, {1, "    56"}},
       3,
       1},
      {"a title change and other strings are dropped whole, up to their end",
       {"a\x1b]2;OWNED\x07"
        "b\x1b]0;x\x1b\\c\x1bP+q\x1b\\d"},
       {{0, "abcd"}},
       4,
       0},
      {"terminal reports, modes and two-byte sequences are dropped",
       {"a\x1b[6n\x1b[?1049h\x1b[>c\x1b"
        "cb\x1b(0c\x1b[5 qd"},
       {{0, "abcd"}},
       4,
       0},
      {"the bell is dropped, other controls are glyphs",
       {"a\x07\x01\x1a\x9b"
        "b"},
       {{0,
         "a\x01\x1a\x9b"
         "b"}},
       5,
       0},
      {"a cancelled sequence shows what follows",
       {"\x1b[12\x18"
        "ok"},
       {{0, "ok"}},
       2,
       0},
  };
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel screen;
    CallerEcho echo(screen);
    for (const std::string& bytes : c.fed) echo.Feed(bytes);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(screen.RowText(row), text) << row;
    EXPECT_EQ(screen.cursor_x(), c.x);
    EXPECT_EQ(screen.cursor_y(), c.y);
  }
}

TEST(CallerEcho, CallersColoursStayTheCallers) {
  ScreenModel screen;
  CallerEcho echo(screen);
  echo.Feed("\x1b[1;31;44mR\x1b[0mN\x1b[7mV\x1b[32");
  echo.Feed("mG");
  EXPECT_EQ(screen.At(0, 0).attr, 0x1C);  // bright red on blue
  EXPECT_EQ(screen.At(1, 0).attr, 0x07);
  EXPECT_EQ(screen.At(2, 0).attr, 0x70);  // reversed
  EXPECT_EQ(screen.At(3, 0).attr, 0x72);
  // The console's own text keeps the console's attribute.
  EXPECT_EQ(screen.attribute(), 0x07);
  screen.Write("!");
  EXPECT_EQ(screen.At(4, 0).attr, 0x07);
}

TEST(CallerEcho, PlainLinesCarryNoControlBytes) {
  ScreenModel screen;
  PlainLineRenderer plain(screen);
  screen.SetObserver(&plain);
  CallerEcho echo(screen);
  echo.Feed("\x1b[2JTarvik\n\r\x1b]2;OWNED\x07\x1b[31mred\x1b[0m\x07\n\r");
  plain.Finish();
  EXPECT_EQ(plain.Take(), "Tarvik\nred\n");
}

}  // namespace
}  // namespace tarvik
