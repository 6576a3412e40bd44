// The path list: the directories the caller may download from, which the door writes before
// the transfer (the file on line 2 of Tarvik.Cfg) and the transfer program reads, tarvik-zmodem
// among them. One directory a line, each line ended by CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

class TextReader;

// A directory's line as the door writes it: the directory as the area names it, CR LF.
std::string PathListLine(std::string_view directory);

// Whether an area's directory may go into the list at all: one with a control character in it
// is left out, since a line break there would make the rest of it a directory of its own, one
// that the area's level and flags never allowed the caller.
bool PathListTakes(std::string_view directory);

// The directories of the open list in their order, as a reader of the list takes them: the
// first word of each line's first kPathLine characters (board/tarvik_config_line.h), without
// trailing backslashes; an empty line names none.
std::vector<std::string> PathListDirectories(TextReader& list);

}  // namespace tarvik
