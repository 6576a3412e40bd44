#include "zmodem/operator_screen.h"

#include "platform/screen/console_target.h"
#include "zmodem/dos_name.h"

namespace tarvik::zmodem {

namespace {

constexpr int kDefaultColumns = 80;

// What reaches the operator's terminal is printable ASCII only: no byte of the caller's can
// move the cursor, retitle the window or ring the bell there.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c < 32 || c > 126) c = '?';
  }
  return out;
}

}  // namespace

std::string ProgressText(bool receiving, const ReportedFile& file) {
  std::string text = std::string(receiving ? "Receiving " : "Sending ") + DosNameFor(file.name);
  if (!file.counted) return text;
  text += ": " + std::to_string(file.done);
  if (file.total) text += " of " + std::to_string(*file.total);
  text += " bytes";
  if (file.bytes_per_second > 0) text += ", " + std::to_string(file.bytes_per_second) + " bytes/s";
  if (!file.time_left.empty()) text += ", " + Printable(file.time_left) + " left";
  return text;
}

OperatorScreen::OperatorScreen() : device_(OpenConsoleDevice()) {
  // The door leaves its screen with the cursor after the caller's name.
  if (device_->kind() == ConsoleDevice::Kind::kTerminal) device_->Write("\r\n");
}

OperatorScreen::~OperatorScreen() {
  ClearStatus();
}

void OperatorScreen::Line(std::string_view text) {
  if (device_->kind() == ConsoleDevice::Kind::kNone) return;
  ClearStatus();
  bool terminal = device_->kind() == ConsoleDevice::Kind::kTerminal;
  device_->Write("tarvik-zmodem: " + Printable(text) + (terminal ? "\r\n" : "\n"));
}

void OperatorScreen::Status(std::string_view text) {
  if (device_->kind() != ConsoleDevice::Kind::kTerminal) return;
  int columns = kDefaultColumns, rows = 0;
  if (!device_->Size(&columns, &rows)) columns = kDefaultColumns;
  // One column short of the width, so that the line never wraps onto a second.
  std::string line = Printable(text).substr(0, static_cast<std::size_t>(std::max(columns - 1, 1)));
  device_->Write("\r" + line + "\x1b[K");
  status_shown_ = true;
}

void OperatorScreen::ClearStatus() {
  if (!status_shown_) return;
  device_->Write("\r\x1b[K");
  status_shown_ = false;
}

}  // namespace tarvik::zmodem
