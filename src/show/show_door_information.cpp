// DorInfo1.Def: line 12, the caller's minutes left, goes to the transfer program as it stands;
// the other lines are the board's.
#include <string>

#include "config/board_files.h"
#include "show/board_views.h"
#include "show/text_lines.h"

namespace tarvik {

void ShowDoorInformation(TextReader& file, uint64_t size, ShownFile& out) {
  out.Add("the door information: the door reads line 12 only, the caller's minutes left");
  std::size_t number = 0;
  for (std::string_view line; file.NextLine(&line);) {
    if (++number != kMinutesLineNumber) {
      out.Add(NumberedLine(number, line) + "  the board's, not read");
      continue;
    }
    out.Add(NumberedLine(number, line));
    // The cut applies to the value alone; the numbered line above it shows the whole text. Escaped
    // is used because the bytes come from the file.
    std::string minutes(line.substr(0, kDorInfoLineCapacity));
    out.Detail("minutes left: the transfer program gets /T " + Escaped(minutes) + " as it stands");
    if (line.size() > kDorInfoLineCapacity) {
      out.Detail("longer than " + std::to_string(kDorInfoLineCapacity) +
                 " characters: the door reads the first " + std::to_string(kDorInfoLineCapacity));
    }
    if (minutes.empty()) out.Problem("line 12 is empty: the transfer program gets an empty /T");
  }
  if (number < kMinutesLineNumber) {
    out.Problem("only " + std::to_string(number) +
                " lines: with no line 12 the transfer program gets an empty /T");
  }
  ShowEndMarkOfRead(ReadEndMark(file, size), out);
}

}  // namespace tarvik
