#include "console/console_renderer.h"

#include "console/terminal_glyphs.h"

namespace tarvik {
namespace {

constexpr uint8_t kDefaultAttribute = 0x07;

// PC colour numbers (blue = 1, red = 4) in ANSI order (red = 1, blue = 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Csi(int a, int b, char final) {
  return "\x1b[" + std::to_string(a) + ";" + std::to_string(b) + final;
}

}  // namespace

std::string ConsoleRenderer::Take() {
  BeforeTake();
  std::string out;
  out.swap(out_);
  return out;
}

void AnsiRenderer::Forget() {
  term_x_ = term_y_ = -1;
  attr_ = -1;
}

void AnsiRenderer::MoveTo(int x, int y) {
  if (x == term_x_ && y == term_y_) return;
  out_ += Csi(y + 1, x + 1, 'H');
  term_x_ = x;
  term_y_ = y;
}

void AnsiRenderer::UseAttribute(uint8_t attr) {
  attr &= 0x7F;  // no blinking
  if (attr == attr_) return;
  attr_ = attr;
  // The usual grey on black is the terminal's own default colours, whatever they are.
  if (attr == kDefaultAttribute) {
    out_ += "\x1b[0m";
    return;
  }
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  out_ += "\x1b[0;" + std::to_string((fg >= 8 ? 90 : 30) + kAnsiColour[fg & 7]) + ";" +
          std::to_string(40 + kAnsiColour[bg]) + "m";
}

void AnsiRenderer::DrawCell(int x, int y) {
  const Cell& cell = screen_.At(x, y);
  MoveTo(x, y);
  UseAttribute(cell.attr);
  AppendCp437Glyph(out_, static_cast<uint8_t>(cell.ch));
  // After the last column the terminal's cursor waits to wrap: place it anew next time.
  if (x + 1 >= screen_.columns()) {
    term_x_ = -1;
  } else {
    term_x_ = x + 1;
  }
}

void AnsiRenderer::DrawWindow(const Window& w) {
  for (int y = w.top; y <= w.bottom; ++y) {
    for (int x = w.left; x <= w.right; ++x) DrawCell(x, y);
  }
}

void AnsiRenderer::CellChanged(int x, int y, const Cell&) {
  DrawCell(x, y);
}

void AnsiRenderer::Scrolled(const Window& w) {
  bool full_width = w.left == 0 && w.right == screen_.columns() - 1;
  if (!full_width) {
    DrawWindow(w);
    return;
  }
  // Scroll the window's rows on the terminal, then paint the new bottom row.
  UseAttribute(screen_.attribute());
  out_ += Csi(w.top + 1, w.bottom + 1, 'r');
  out_ += "\x1b[S\x1b[r";
  term_x_ = term_y_ = -1;
  for (int x = w.left; x <= w.right; ++x) {
    const Cell& cell = screen_.At(x, w.bottom);
    if (cell.ch != ' ' || (cell.attr & 0x7F) != attr_) DrawCell(x, w.bottom);
  }
}

void AnsiRenderer::Cleared(const Window& w) {
  UseAttribute(screen_.attribute());
  if (w.left == 0 && w.top == 0 && w.right == screen_.columns() - 1 &&
      w.bottom == screen_.rows() - 1) {
    out_ += "\x1b[2J";
    return;
  }
  DrawWindow(w);
}

void AnsiRenderer::CursorMoved(int x, int y) {
  want_x_ = x;
  want_y_ = y;
  placed_ = false;
}

void AnsiRenderer::BeforeTake() {
  if (!out_.empty() || !placed_) MoveTo(want_x_, want_y_);
  placed_ = true;
}

void AnsiRenderer::Redraw() {
  Forget();
  UseAttribute(kDefaultAttribute);
  out_ += "\x1b[H\x1b[2J";
  for (int y = 0; y < screen_.rows(); ++y) {
    for (int x = 0; x < screen_.columns(); ++x) {
      const Cell& cell = screen_.At(x, y);
      if (cell.ch != ' ' || (cell.attr & 0x7F) != kDefaultAttribute) DrawCell(x, y);
    }
  }
  want_x_ = screen_.cursor_x();
  want_y_ = screen_.cursor_y();
  placed_ = false;
}

void AnsiRenderer::Finish() {
  UseAttribute(kDefaultAttribute);
  int last = -1;
  for (int y = screen_.rows() - 1; y >= 0 && last < 0; --y) {
    if (!screen_.RowText(y).empty()) last = y;
  }
  // The shell's prompt goes on the row below the last text.
  if (last + 1 < screen_.rows()) {
    MoveTo(0, last + 1);
  } else {
    MoveTo(0, last);
    out_ += "\r\n";  // the terminal scrolls; its cursor stays on the bottom row
  }
  out_ += "\x1b[?25h";
  want_x_ = term_x_;
  want_y_ = term_y_;
  placed_ = true;
}

void AnsiRenderer::HandOver() {
  UseAttribute(kDefaultAttribute);
  // No line end: on a full screen it would scroll the drawn text away.
  MoveTo(screen_.cursor_x(), screen_.cursor_y());
  out_ += "\x1b[?25h";
  want_x_ = term_x_;
  want_y_ = term_y_;
  placed_ = true;
}

void PlainLineRenderer::EndLine() {
  if (has_text_) out_ += '\n';
  has_text_ = false;
  wrapping_ = false;
  spaces_ = 0;
}

void PlainLineRenderer::CellChanged(int x, int y, const Cell& cell) {
  if (x != expect_x_ || y != expect_y_) {
    EndLine();
    spaces_ = 0;
  }
  expect_x_ = x + 1;
  expect_y_ = y;
  wrapping_ = x >= screen_.window().right;
  if (cell.ch == ' ') {
    ++spaces_;
    return;
  }
  out_.append(spaces_, ' ');
  spaces_ = 0;
  auto byte = static_cast<uint8_t>(cell.ch);
  if (byte >= 0x20 && byte < 0x7F) {
    out_ += cell.ch;
  } else {
    AppendCp437Glyph(out_, byte);
  }
  has_text_ = true;
}

void PlainLineRenderer::LineFed() {
  // Text that runs past the right edge goes on in the same line of the log.
  if (!wrapping_) {
    out_ += '\n';
    has_text_ = false;
    spaces_ = 0;
  }
  wrapping_ = false;
  expect_x_ = screen_.cursor_x();
  expect_y_ = screen_.cursor_y();
}

void PlainLineRenderer::Cleared(const Window& w) {
  EndLine();
  expect_x_ = w.left;
  expect_y_ = w.top;
}

}  // namespace tarvik
