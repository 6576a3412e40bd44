// What the text views share: a line shown with its number, and the end mark that ends a file's
// lines with the bytes after it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "show/shown_file.h"
#include "util/text_file.h"

namespace tarvik {

std::string NumberedLine(std::size_t number, std::string_view line);

// The end mark and every byte after it, once the reader has given its last line: empty when
// the file ends without one. `at` is the mark's offset in a file of `size` bytes.
struct EndMark {
  std::string rest;
  uint64_t at = 0;
};
EndMark ReadEndMark(TextReader& file, uint64_t size);

// For a file the door only reads: the mark ends it, and the bytes after it are not read.
void ShowEndMarkOfRead(const EndMark& mark, ShownFile& out);

}  // namespace tarvik
