// What the local console shows of its screen model: escape sequences that mirror it on a
// terminal, or plain readable lines for a log. Each collects its bytes; the console sends
// them when an operation ends, so the screen is up to date when the operation returns.
#pragma once

#include <string>
#include <string_view>

#include "console/screen_model.h"

namespace tarvik {

class ConsoleRenderer : public ScreenObserver {
 public:
  // The bytes to send now.
  std::string Take();
  // The terminal shows something else (a child program drew on it): draw the whole model.
  virtual void Redraw() = 0;
  // The end of the console's use: cursor visible, below the text, default colours.
  virtual void Finish() = 0;
  // The terminal goes to a child program for a while: the screen stays exactly as drawn, with
  // the cursor where the model has it, visible, and default colours.
  virtual void HandOver() = 0;

 protected:
  explicit ConsoleRenderer(const ScreenModel& screen) : screen_(screen) {}
  virtual void BeforeTake() {}

  const ScreenModel& screen_;
  std::string out_;
};

// The model on an ANSI terminal, code page 437 shown as Unicode glyphs.
class AnsiRenderer : public ConsoleRenderer {
 public:
  explicit AnsiRenderer(const ScreenModel& screen) : ConsoleRenderer(screen) {}

  void CellChanged(int x, int y, const Cell& cell) override;
  void Scrolled(const Window& w) override;
  void Cleared(const Window& w) override;
  void CursorMoved(int x, int y) override;
  void Bell() override { out_ += '\a'; }
  void Redraw() override;
  void Finish() override;
  void HandOver() override;

 private:
  void BeforeTake() override;
  void MoveTo(int x, int y);
  void UseAttribute(uint8_t attr);
  void DrawCell(int x, int y);
  void DrawWindow(const Window& w);
  void Forget();

  int term_x_ = -1, term_y_ = -1;  // where the terminal's cursor is, -1 unknown
  int want_x_ = 0, want_y_ = 0;    // where the model's cursor is
  bool placed_ = true;             // the terminal's cursor needs no placing
  int attr_ = -1;                  // the terminal's colours, -1 unknown
};

// The model as lines of text: what is written, in order, without escape sequences, code page
// 437 as Unicode. A line ends at a line feed and where the text goes on elsewhere on the
// screen (a new placement, a clear, a carriage return that overwrites); text that wraps at the
// right edge stays one line; spaces at a line's end are left out.
class PlainLineRenderer : public ConsoleRenderer {
 public:
  explicit PlainLineRenderer(const ScreenModel& screen) : ConsoleRenderer(screen) {}

  void CellChanged(int x, int y, const Cell& cell) override;
  void Scrolled(const Window&) override {}
  void Cleared(const Window& w) override;
  void CursorMoved(int, int) override {}
  void Bell() override {}
  void LineFed() override;
  void Redraw() override { expect_x_ = -1; }
  void Finish() override { EndLine(); }
  void HandOver() override { EndLine(); }

 private:
  void EndLine();

  bool has_text_ = false;
  bool wrapping_ = false;            // the last character went into the right edge's column
  std::size_t spaces_ = 0;           // spaces written but not yet sent
  int expect_x_ = 0, expect_y_ = 0;  // where the next character goes on the current line
};

}  // namespace tarvik
