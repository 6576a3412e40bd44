// PLACEHOLDER: a plain console until the terminal console is built. It keeps the screen
// model and copies written text to standard output.
#include "run/local_console.h"

#include <cstdio>
#include <memory>

#include "run/console.h"
#include "run/screen_model.h"

namespace tarvik {
namespace {

class PlainConsole : public Console {
 public:
  void Reset() override { screen_.ResetWindow(); }
  void Clear() override { screen_.Clear(); }
  void GotoXY(uint8_t column, uint8_t row) override { screen_.GotoXY(column, row); }
  void Write(std::string_view text) override {
    screen_.Write(text);
    for (char c : text) {
      if (c != '\r') std::fputc(c, stdout);
    }
    std::fflush(stdout);
  }
  void Delay(uint16_t) override {}
  bool KeyPressed() override { return false; }
  char ReadKey() override { return 0; }

 private:
  ScreenModel screen_;
};

}  // namespace

void ConsoleInit() {
  static std::unique_ptr<PlainConsole> console;
  console = std::make_unique<PlainConsole>();
  InstallConsole(console.get());
}

}  // namespace tarvik
