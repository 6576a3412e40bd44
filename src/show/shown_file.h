// The text a board file is shown as: plain lines for a terminal or a pipe, with what is wrong
// with the file among them. Bytes from the file (names, descriptions, paths) go through Quoted,
// so a hostile caller's text can neither steer the terminal nor forge a line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

// The bytes between double quotes: a control character, a byte from 127 up and the quote itself
// are written \xHH, as is a backslash that an "x" follows; every other backslash (DOS paths are
// full of them) stands as it is.
std::string Quoted(std::string_view bytes);
// The same without the quotes, for a file name given on the command line.
std::string Escaped(std::string_view bytes);

// Four flag bytes as the numbers they are (levels, not bits): "0 12 0 255".
std::string FlagBytesText(const std::array<uint8_t, 4>& flags);

// A file too short for what it should hold: "empty", or "only N bytes".
std::string ShortFileText(std::size_t bytes);

class ShownFile {
 public:
  // A line of the view, indented under the title.
  void Add(std::string_view line);
  // The door's own words about the file (no bytes of it), wrapped to fit a terminal.
  void Prose(std::string_view text);
  // A line deeper in, that tells more about the line before it.
  void Detail(std::string_view line);
  // What is wrong with the file: shown where it is found, and the file counts as damaged.
  void Problem(std::string_view what);

  bool damaged() const { return damaged_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool damaged_ = false;
};

}  // namespace tarvik
