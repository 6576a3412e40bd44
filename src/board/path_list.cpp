/*
 * Writes and reads the path list's lines; PathListLine does not ask PathListTakes itself.
 */
#include "board/path_list.h"

#include "board/tarvik_config_line.h"
#include "util/text_file.h"

namespace tarvik {

bool PathListTakes(std::string_view directory) {
  for (char c : directory) {
    auto byte = static_cast<unsigned char>(c);
    // Compared unsigned, so that bytes from 0x80 up are not taken for control characters.
    if (byte < ' ' || byte == 0x7F) return false;
  }
  return true;
}

std::string PathListLine(std::string_view directory) {
  return std::string(directory) + "\r\n";
}

std::vector<std::string> PathListDirectories(TextReader& list) {
  std::vector<std::string> dirs;
  while (!list.AtEnd()) {
    std::string dir = FirstWord(list.ReadLine(kPathLine));
    while (!dir.empty() && dir.back() == '\\') dir.pop_back();
    // A line of backslashes alone is emptied above and dropped here.
    if (!dir.empty()) dirs.push_back(dir);
  }
  return dirs;
}

}  // namespace tarvik
