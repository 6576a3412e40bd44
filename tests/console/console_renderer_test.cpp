// The local screen as plain lines, for a board whose console output goes to a log.
#include "console/console_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvik {
namespace {

// One scenario: `act` drives the model, and `lines` is the whole text the renderer must hand over
// once it is finished, line ends included.
struct Case {
  const char* name;
  std::function<void(ScreenModel&, ConsoleRenderer&)> act;
  std::string lines;
};

TEST(PlainLines, Cases) {
  const std::vector<Case> cases = {
      {"progress lines placed on row 1 become lines of their own",
       [](ScreenModel& s, ConsoleRenderer&) {
         s.GotoXY(1, 1);
         s.Write("Reading Tarvik.Cfg    ");
         // After 22 characters the cursor stands in column 23, so going back to column 1 breaks
         // the line. The padding blanks at its end are left out of the log.
         s.GotoXY(1, 1);
         s.Write("Reading BiModem.Cfg   ");
       },
       "Reading Tarvik.Cfg\nReading BiModem.Cfg\n"},
      {"a message that continues a progress line stays on it",
       [](ScreenModel& s, ConsoleRenderer&) {
         s.GotoXY(1, 1);
         s.Write("Reading Files.RA    ");
         // No placement comes between the two writes, so the four padding blanks are now inside
         // the line and must be kept.
         s.Write("Files.RA File NOT found!\r\n");
       },
       "Reading Files.RA    Files.RA File NOT found!\n"},
      {"CR LF is one line end, an empty line stays",
       [](ScreenModel& s, ConsoleRenderer&) { s.Write("one\r\n\r\ntwo\r\n"); }, "one\n\ntwo\n"},
      {"text wider than the screen stays one line",
       [](ScreenModel& s, ConsoleRenderer&) { s.Write(std::string(100, 'w') + "\r\nnext"); },
       std::string(100, 'w') + "\nnext\n"},
      {"a placement on another row starts a line",
       [](ScreenModel& s, ConsoleRenderer&) {
         s.Write("command");
         s.GotoXY(1, 25);
         s.Write("Current Caller: X");
       },
       "command\nCurrent Caller: X\n"},
      {"a placement right where the text goes on does not",
       [](ScreenModel& s, ConsoleRenderer&) {
         s.Write("ab");
         // GotoXY counts from 1: after "ab" the cursor is already in column 3 of row 1, so this
         // moves nothing and breaks no line.
         s.GotoXY(3, 1);
         s.Write("cd");
       },
       "abcd\n"},
      {"a clear ends the line; nothing is shown for the clear itself",
       [](ScreenModel& s, ConsoleRenderer&) {
         s.Write("before");
         s.Clear();
         // With no text since the first clear, the second must not add an empty line.
         s.Clear();
         s.Write("after");
       },
       "before\nafter\n"},
      {"PC characters as Unicode, control characters as glyphs, no bell, no escape",
       [](ScreenModel& s, ConsoleRenderer&) { s.Write("\xFE \xB3\x1b\a\x10"); },
       "\xE2\x96\xA0 \xE2\x94\x82\xE2\x86\x90\xE2\x96\xBA\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel screen;
    PlainLineRenderer plain(screen);
    // The renderer has to be observing before `act` runs, since text written earlier would not be
    // reported to it.
    screen.SetObserver(&plain);
    std::string out;
    c.act(screen, plain);
    // Ends a line still open, such as "abcd", before the text is taken. Output already ending in a
    // line feed, such as "two\r\n", gets no second one.
    plain.Finish();
    out += plain.Take();
    EXPECT_EQ(out, c.lines);
  }
}

}  // namespace
}  // namespace tarvik
