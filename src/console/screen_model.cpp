/*
 * Keeps the screen as a grid of character-and-attribute cells, with a cursor and a window that
 * bounds writing, erasing and scrolling. Text goes through Write, which acts on control characters
 * itself and hands the others to Put; a full row leads on to LineFeed and, at the window's bottom,
 * ScrollUp. Cells change before the observer is told, since renderers read the model back while
 * handling the call.
 */
#include "console/screen_model.h"

#include <algorithm>

namespace tarvik {

ScreenModel::ScreenModel(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {
  ResetWindow();
}

// Keeps the overlapping top-left part and pulls the cursor inside the new size. The observer is
// not told, so the caller has to redraw.
void ScreenModel::Resize(int columns, int rows) {
  if (columns == columns_ && rows == rows_) {
    ResetWindow();
    return;
  }
  std::vector<Cell> cells(static_cast<std::size_t>(columns * rows));
  for (int y = 0; y < std::min(rows, rows_); ++y) {
    for (int x = 0; x < std::min(columns, columns_); ++x) {
      cells[static_cast<std::size_t>(y * columns + x)] = At(x, y);
    }
  }
  cells_.swap(cells);
  columns_ = columns;
  rows_ = rows;
  x_ = std::min(x_, columns_ - 1);
  y_ = std::min(y_, rows_ - 1);
  ResetWindow();
}

void ScreenModel::ResetWindow() {
  window_ = Window{0, 0, columns_ - 1, rows_ - 1};
}

void ScreenModel::GotoXY(int column, int row) {
  int x = window_.left + column - 1;
  int y = window_.top + row - 1;
  if (column < 1 || row < 1 || x > window_.right || y > window_.bottom) return;
  x_ = x;
  y_ = y;
  if (observer_) observer_->CursorMoved(x_, y_);
}

void ScreenModel::PlaceCursor(int x, int y) {
  x_ = std::clamp(x, window_.left, window_.right);
  y_ = std::clamp(y, window_.top, window_.bottom);
  if (observer_) observer_->CursorMoved(x_, y_);
}

// Clears a run in reading order, not a rectangle: in an 80-column window, (10,2) to (5,4) blanks
// row 2 from 10, all of row 3, and row 4 up to 5.
void ScreenModel::Erase(int x0, int y0, int x1, int y1) {
  for (int y = std::max(y0, window_.top); y <= std::min(y1, window_.bottom); ++y) {
    int from = y == y0 ? std::max(x0, window_.left) : window_.left;
    int to = y == y1 ? std::min(x1, window_.right) : window_.right;
    for (int x = from; x <= to; ++x) {
      CellAt(x, y) = Cell{' ', attr_};
      if (observer_) observer_->CellChanged(x, y, At(x, y));
    }
  }
  // The model's cursor has not moved, but drawing the cells may have moved the terminal's.
  if (observer_) observer_->CursorMoved(x_, y_);
}

void ScreenModel::Clear() {
  for (int y = window_.top; y <= window_.bottom; ++y) {
    for (int x = window_.left; x <= window_.right; ++x) {
      CellAt(x, y) = Cell{' ', attr_};
    }
  }
  x_ = window_.left;
  y_ = window_.top;
  if (observer_) {
    observer_->Cleared(window_);
    observer_->CursorMoved(x_, y_);
  }
}

void ScreenModel::ScrollUp() {
  // Top to bottom, so that each row is copied before it is overwritten.
  for (int y = window_.top; y < window_.bottom; ++y) {
    for (int x = window_.left; x <= window_.right; ++x) {
      CellAt(x, y) = At(x, y + 1);
    }
  }
  for (int x = window_.left; x <= window_.right; ++x) {
    CellAt(x, window_.bottom) = Cell{' ', attr_};
  }
  if (observer_) observer_->Scrolled(window_);
}

void ScreenModel::LineFeed() {
  if (y_ >= window_.bottom) {
    ScrollUp();
  } else {
    ++y_;
  }
  if (observer_) observer_->LineFed();
}

void ScreenModel::Put(char ch) {
  CellAt(x_, y_) = Cell{ch, attr_};
  // Reported before the cursor advances: a scroll would move the cell off this position.
  if (observer_) observer_->CellChanged(x_, y_, At(x_, y_));
  if (x_ >= window_.right) {
    // Set before LineFeed, because an observer may take the cursor as the place of the next
    // character.
    x_ = window_.left;
    LineFeed();
  } else {
    ++x_;
  }
}

void ScreenModel::Write(std::string_view text) {
  for (char ch : text) {
    switch (ch) {
      case '\r':
        x_ = window_.left;
        break;
      case '\n':
        LineFeed();
        break;
      case '\b':
        if (x_ > window_.left) --x_;
        break;
      case '\a':
        if (observer_) observer_->Bell();
        break;
      default:
        Put(ch);
    }
  }
  if (observer_) observer_->CursorMoved(x_, y_);
}

std::string ScreenModel::RowText(int y) const {
  std::string row;
  for (int x = 0; x < columns_; ++x) row.push_back(At(x, y).ch);
  // For a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

std::string ScreenModel::Text() const {
  std::vector<std::string> rows;
  for (int y = 0; y < rows_; ++y) rows.push_back(RowText(y));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) out += '\n';
    out += rows[i];
  }
  return out;
}

}  // namespace tarvik
