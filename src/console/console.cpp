#include "console/console.h"

#include <cassert>
#include <string>

#include "util/run_program.h"

namespace tarvik {
namespace {
Console* g_console = nullptr;
}  // namespace

Console* InstallConsole(Console* console) {
  Console* old = g_console;
  g_console = console;
  // A program the run starts gets the terminal from whichever console holds it.
  SetTerminalHandOver(&ConsoleSuspend, &ConsoleResume);
  return old;
}

Console& TheConsole() {
  assert(g_console != nullptr && "no console installed");
  return *g_console;
}

void ConsoleReset() {
  TheConsole().Reset();
}
void ConsoleClear() {
  TheConsole().Clear();
}
void ConsoleGotoXY(uint8_t column, uint8_t row) {
  TheConsole().GotoXY(column, row);
}
void ConsoleWrite(std::string_view text) {
  TheConsole().Write(text);
}
// One write with its line end, as one screen operation: one look for a Ctrl-Break and one
// write to the terminal per line.
void ConsoleWriteLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text).append("\r\n");
  TheConsole().Write(line);
}
void ConsoleDelay(uint16_t milliseconds) {
  TheConsole().Delay(milliseconds);
}
bool ConsoleKeyPressed() {
  return TheConsole().KeyPressed();
}
char ConsoleReadKey() {
  return TheConsole().ReadKey();
}
void ConsoleEcho(std::string_view bytes) {
  TheConsole().Echo(bytes);
}
void ConsoleSuspend() {
  TheConsole().Suspend();
}
void ConsoleResume() {
  TheConsole().Resume();
}

}  // namespace tarvik
