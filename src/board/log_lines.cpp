/*
 * Joins each log line's parts in a fixed order; neither function cleans the text or adds a line
 * break.
 */
#include "board/log_lines.h"

namespace tarvik {

std::string TextLogLine(std::string_view date, std::string_view time, std::string_view path,
                        std::string_view what, std::string_view end) {
  std::string line;
  line.append(date).append(" ").append(time).append(" ").append(path);
  // `end` brings its own spaces and dash, so nothing goes before it.
  line.append(" - ").append(what).append(end);
  return line;
}

std::string SystemLogLine(std::string_view time, std::string_view done, std::string_view path) {
  std::string line = "> ";
  line.append(time).append("  ").append(done).append(path);
  return line;
}

}  // namespace tarvik
