/*
 * Builds the texts for a view of numbered lines and for the end mark that stops a file early.
 */
#include "show/text_lines.h"

namespace tarvik {

std::string NumberedLine(std::size_t number, std::string_view line) {
  std::string head = "line " + std::to_string(number);
  if (head.size() < 8) head.resize(8, ' ');
  return head + " " + Quoted(line);
}

EndMark ReadEndMark(TextReader& file, uint64_t size) {
  EndMark mark;
  mark.rest = file.TakeRest();
  mark.at = size >= mark.rest.size() ? size - mark.rest.size() : 0;
  return mark;
}

void ShowEndMarkOfRead(const EndMark& mark, ShownFile& out) {
  if (mark.rest.empty()) return;
  out.Add("an end mark (0x1A) at byte " + std::to_string(mark.at) + " ends the file: the " +
          std::to_string(mark.rest.size() - 1) + " bytes after it are not read");
}

}  // namespace tarvik
