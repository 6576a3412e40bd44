// A console for step tests: the real screen model, no terminal, and keys fed by the test
// (the PC keyboard is an edge a test cannot reach for real).
#pragma once

#include <deque>
#include <string>

#include "console/console.h"
#include "console/screen_model.h"

namespace tarvik::test {

class RecordingConsole : public Console {
 public:
  RecordingConsole();
  ~RecordingConsole() override;

  void Reset() override { screen.ResetWindow(); }
  void Clear() override { screen.Clear(); }
  void GotoXY(uint8_t column, uint8_t row) override { screen.GotoXY(column, row); }
  void Write(std::string_view text) override;
  void Delay(uint16_t milliseconds) override { delayed_ms += milliseconds; }
  bool KeyPressed() override { return !keys.empty(); }
  char ReadKey() override;
  void Echo(std::string_view bytes) override { echoed.append(bytes); }

  ScreenModel screen;
  std::string written;  // every byte written, in order
  std::string echoed;  // bytes echoed from the caller's line
  std::deque<char> keys;
  unsigned long delayed_ms = 0;

 private:
  Console* previous_;
};

}  // namespace tarvik::test
