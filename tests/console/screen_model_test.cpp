// The local screen as cells: placement, wrapping, scrolling and the control characters.
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvik {
namespace {

// Counts only scrolls and bells, which leave no mark of their own in the model; cells and cursor
// are checked on the model directly.
struct Counting : ScreenObserver {
  void CellChanged(int, int, const Cell&) override {}
  void Scrolled(const Window&) override { ++scrolls; }
  void Cleared(const Window&) override {}
  void CursorMoved(int, int) override {}
  void Bell() override { ++bells; }
  int scrolls = 0, bells = 0;
};

// Cases that leave out `scrolls` and `bells` expect none, so an unwanted scroll or bell fails them
// too.
struct Case {
  const char* name;
  int rows;
  std::function<void(ScreenModel&)> act;
  int x, y;                                       // cursor afterwards, 0-based
  // Only the rows listed here are compared, without the blanks that fill them up to the right
  // edge; an empty row reads as "".
  std::vector<std::pair<int, std::string>> text;  // rows (0-based) and their text
  int scrolls = 0;
  int bells = 0;
};

TEST(ScreenModel, Cases) {
  // Exactly one full row. The lambdas that use it hold a reference, so it has to outlive the loop
  // that runs them.
  const std::string eighty(80, 'x');
  const std::vector<Case> cases = {
      {"row 25 is the last row of 25", 25, [](ScreenModel& s) { s.GotoXY(1, 25); }, 0, 24, {}},
      {"row 25 stays row 25 of 50", 50, [](ScreenModel& s) { s.GotoXY(1, 25); }, 0, 24, {}},
      {"column 0 is ignored", 25, [](ScreenModel& s) { s.GotoXY(5, 3), s.GotoXY(0, 1); }, 4, 2, {}},
      {"column 81 is ignored",
       25,
       [](ScreenModel& s) { s.GotoXY(5, 3), s.GotoXY(81, 1); },
       4,
       2,
       {}},
      {"row 26 is ignored", 25, [](ScreenModel& s) { s.GotoXY(5, 3), s.GotoXY(1, 26); }, 4, 2, {}},
      {"row 0 is ignored", 25, [](ScreenModel& s) { s.GotoXY(5, 3), s.GotoXY(1, 0); }, 4, 2, {}},
      {"80 characters on the bottom row wrap and scroll",
       25,
       [&](ScreenModel& s) {
         // A marker on the top row: the scroll must push it out, leaving row 0 empty.
         s.Write("top");
         s.GotoXY(1, 25);
         // The 80th character fills the last column and wraps at once, without waiting for an
         // 81st. The full row moves up to row 23 and the cursor ends at 0, 24.
         s.Write(eighty);
       },
       0,
       24,
       {{0, ""}, {23, eighty}, {24, ""}},
       1},
      {"a wrap above the bottom goes to the next row",
       25,
       [&](ScreenModel& s) { s.Write(eighty + "y"); },
       1,
       1,
       {{0, eighty}, {1, "y"}}},
      {"line feed keeps the column, carriage return goes to column 1",
       25,
       [](ScreenModel& s) { s.Write("abc\ndef\rX"); },
       1,
       1,
       {{0, "abc"}, {1, "X  def"}}},
      {"line feed on the bottom row scrolls",
       25,
       [](ScreenModel& s) {
         s.Write("one");
         // Column 4 is x = 3, so the three letters leave x at 6. The line feed then scrolls but
         // must keep that 6.
         s.GotoXY(4, 25);
         s.Write("two\n");
       },
       6,
       24,
       {{0, ""}, {23, "   two"}, {24, ""}},
       1},
      {"backspace in column 1 does nothing",
       25,
       [](ScreenModel& s) { s.Write("\bab\b\b\b"); },
       0,
       0,
       {{0, "ab"}}},
      {"backspace does not erase", 25, [](ScreenModel& s) { s.Write("ab\bc"); }, 2, 0, {{0, "ac"}}},
      {"bell does not move the cursor",
       25,
       [](ScreenModel& s) { s.Write("ab\a"); },
       2,
       0,
       {{0, "ab"}},
       0,
       1},
      {"other control characters are glyphs",
       25,
       [](ScreenModel& s) { s.Write("\x1b\x01"); },
       2,
       0,
       {{0, "\x1b\x01"}}},
      {"clear empties the screen and homes the cursor",
       25,
       [](ScreenModel& s) {
         s.Write("text");
         // Moves away from the end of the text, so that homing has to reset both the column and
         // the row.
         s.GotoXY(10, 10);
         s.Clear();
       },
       0,
       0,
       {{0, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The width is 80 in every case, as the wrapping cases need; only the height varies.
    ScreenModel screen(80, c.rows);
    Counting seen;
    screen.SetObserver(&seen);
    c.act(screen);
    EXPECT_EQ(screen.cursor_x(), c.x);
    EXPECT_EQ(screen.cursor_y(), c.y);
    for (const auto& [row, text] : c.text) EXPECT_EQ(screen.RowText(row), text) << "row " << row;
    EXPECT_EQ(seen.scrolls, c.scrolls);
    EXPECT_EQ(seen.bells, c.bells);
  }
}

TEST(ScreenModel, ClearAndScrollUseTheTextAttribute) {
  ScreenModel screen(80, 25);
  screen.SetAttribute(0x1E);
  screen.Clear();
  EXPECT_EQ(screen.At(79, 24).attr, 0x1E);
  // Changing the attribute recolours nothing already on the screen; it counts only for cells
  // filled from here on.
  screen.SetAttribute(0x07);
  screen.GotoXY(1, 25);
  // The scroll lifts the old bottom row to row 23 with its 0x1E, while the new bottom row is
  // filled with the current 0x07.
  screen.Write("\n");
  EXPECT_EQ(screen.At(0, 24).attr, 0x07);
  EXPECT_EQ(screen.At(0, 23).attr, 0x1E);
}

TEST(ScreenModel, ResizeKeepsWhatFitsAndResetsTheWindow) {
  ScreenModel screen(80, 25);
  screen.GotoXY(1, 25);
  screen.Write("bottom");
  // Growing keeps row 24 where it is. The window's edges are 0-based and inclusive, so 100 by 50
  // gives 99 and 49.
  screen.Resize(100, 50);
  EXPECT_EQ(screen.RowText(24), "bottom");
  EXPECT_EQ(screen.window().right, 99);
  EXPECT_EQ(screen.window().bottom, 49);
  // The cursor was at x = 6, y = 24. Ten rows force y down to 9, the last one, while 6 still fits
  // in 40 columns and stays.
  screen.Resize(40, 10);
  EXPECT_EQ(screen.cursor_y(), 9);
  EXPECT_EQ(screen.cursor_x(), 6);
}

}  // namespace
}  // namespace tarvik
