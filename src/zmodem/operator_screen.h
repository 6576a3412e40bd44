// What the operator sees of a session on the local console, where the door's console goes
// (TARVIK_CONSOLE): the caller's menu choices, each file's result and, while a file goes,
// its progress as rz or sz report it. On a terminal the progress is one status line rewritten
// in place; in plain lines (a log) only the choices and results appear, one line each.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/screen/terminal.h"
#include "zmodem/lrzsz_report.h"

namespace tarvik::zmodem {

// "Receiving UPLOAD.BIN: 20480 of 400000 bytes, 1000 bytes/s, 00:10 left"; the parts not
// reported yet are left out. The file is named by its DOS name, never by the sender's bytes.
std::string ProgressText(bool receiving, const ReportedFile& file);

class OperatorScreen {
 public:
  OperatorScreen();
  ~OperatorScreen();
  OperatorScreen(const OperatorScreen&) = delete;
  OperatorScreen& operator=(const OperatorScreen&) = delete;

  // A line that stays: a menu choice, a file's result.
  void Line(std::string_view text);
  // The status line, on a terminal only.
  void Status(std::string_view text);

 private:
  void ClearStatus();
  std::unique_ptr<ConsoleDevice> device_;
  bool status_shown_ = false;
};

}  // namespace tarvik::zmodem
