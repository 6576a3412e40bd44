// `tarvik --show FILE...`: each board file as the door reads it. Read-only: a file is opened
// for reading only when it is a regular file, no lock is taken, nothing is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

struct ShowOutcome {
  std::string text;   // the view, for standard output
  std::string error;  // why the file could not be shown at all; empty when it was
  bool damaged = false;
  bool whole() const { return error.empty() && !damaged; }
};

// The file at `path` (a DOS path as the door takes one, or a host path), recognised by its name.
ShowOutcome ShowBoardFile(std::string_view path);

// The exit codes of --show.
inline constexpr int kShowWhole = 0;     // every file shown, none short or damaged
inline constexpr int kShowNotWhole = 1;  // a file short or damaged, or not shown at all
inline constexpr int kShowUsage = 2;     // no file named

// Shows each file in turn; returns the exit code.
int RunShow(const std::vector<std::string>& files);

}  // namespace tarvik
