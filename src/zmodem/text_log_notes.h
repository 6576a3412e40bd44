// Lines of tarvik-zmodem's own in the transfer program's text log (offset 201 of the
// configuration file), which the door appends to as well: the files it did not keep, which
// the door books no line for. A note that cannot be written is dropped; the transfer log,
// not the text log, is what the door relies on.
#pragma once

#include <string>
#include <string_view>

namespace tarvik::zmodem {

class TextLogNotes {
 public:
  // An empty path: no text log, no notes.
  explicit TextLogNotes(std::string dos_path) : path_(std::move(dos_path)) {}

  // "dd-nnn-yy hh:mm:ss PATH - WHAT - tarvik-zmodem", stamped with the local date and time.
  void Note(std::string_view dos_path, std::string_view what);

 private:
  std::string path_;
};

}  // namespace tarvik::zmodem
