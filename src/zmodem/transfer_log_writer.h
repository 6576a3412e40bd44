// The binary transfer log the door reads back: one 236-byte record per file, in the order of
// the transfers, each on disk as soon as its file is done, so that a session that ends
// abruptly still leaves a log of what went through.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/file.h"

namespace tarvik::zmodem {

class TransferLogWriter {
 public:
  // Creates the log (a DOS path) anew; a DOS error on failure.
  [[nodiscard]] DosError Create(std::string_view dos_path);
  // One record stamped with the local date and time: 'R' or 'S', the file's DOS path, its
  // status (' ', 'A' or 'D') and an empty description. False when the write failed.
  bool Add(char direction, std::string_view dos_path, char status);
  [[nodiscard]] DosError Close() { return file_.Close(); }

 private:
  File file_;
};

}  // namespace tarvik::zmodem
