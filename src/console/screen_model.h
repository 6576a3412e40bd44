// The local text screen as cells: what a real run draws on the terminal and what tests read.
// Coordinates inside are 0-based screen positions; the window edges bound writing, wrapping
// and scrolling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

struct Cell {
  char ch = ' ';
  uint8_t attr = 0x07;
};

struct Window {
  int left = 0, top = 0, right = 79, bottom = 24;
};

// What one operation changed, for a renderer that mirrors the model.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void CellChanged(int x, int y, const Cell& cell) = 0;
  virtual void Scrolled(const Window& w) = 0;  // window moved up one row, bottom row blank
  virtual void Cleared(const Window& w) = 0;
  virtual void CursorMoved(int x, int y) = 0;
  virtual void Bell() = 0;
  // A line feed or a wrap that moved the cursor down, for line-oriented output.
  virtual void LineFed() {}
};

class ScreenModel {
 public:
  static constexpr int kStandardColumns = 80;
  static constexpr int kStandardRows = 25;

  explicit ScreenModel(int columns = kStandardColumns, int rows = kStandardRows);

  void SetObserver(ScreenObserver* observer) { observer_ = observer; }
  // New screen size; the window becomes the full screen, cells are kept where they fit.
  void Resize(int columns, int rows);
  void ResetWindow();

  void GotoXY(int column, int row);  // 1-based, relative to the window
  // 0-based screen position, brought inside the window.
  void PlaceCursor(int x, int y);
  void Clear();
  // Blanks the window's cells from (x0, y0) to (x1, y1) in reading order, both included, in
  // the current attribute; the cursor stays.
  void Erase(int x0, int y0, int x1, int y1);
  void Write(std::string_view text);
  void SetAttribute(uint8_t attr) { attr_ = attr; }

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int cursor_x() const { return x_; }  // 0-based screen column
  int cursor_y() const { return y_; }  // 0-based screen row
  const Window& window() const { return window_; }
  uint8_t attribute() const { return attr_; }
  const Cell& At(int x, int y) const { return cells_[static_cast<std::size_t>(y * columns_ + x)]; }
  // Row y (0-based) as text, trailing spaces removed.
  std::string RowText(int y) const;
  // Every row, trailing blank rows removed, joined by '\n'.
  std::string Text() const;

 private:
  Cell& CellAt(int x, int y) { return cells_[static_cast<std::size_t>(y * columns_ + x)]; }
  void Put(char ch);
  void LineFeed();
  void ScrollUp();

  int columns_, rows_;
  std::vector<Cell> cells_;
  Window window_;
  int x_ = 0, y_ = 0;
  uint8_t attr_ = 0x07;
  ScreenObserver* observer_ = nullptr;
};

}  // namespace tarvik
