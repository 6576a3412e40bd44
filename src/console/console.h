// The local console: the board machine's screen and keyboard. Steps call the free functions
// below; they reach whichever console the start-up installed (the terminal one in a real run,
// a recording one in tests).
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvik {

class Console {
 public:
  virtual ~Console() = default;
  // Takes the screen's size again and sets the window to the full screen.
  virtual void Reset() = 0;
  virtual void Clear() = 0;
  // 1-based, relative to the window; a place outside the window is ignored.
  virtual void GotoXY(uint8_t column, uint8_t row) = 0;
  // Shown when the call returns; acts on a pending Ctrl-Break afterwards.
  virtual void Write(std::string_view text) = 0;
  virtual void Delay(uint16_t milliseconds) = 0;
  virtual bool KeyPressed() = 0;
  // An ordinary key gives its character; an extended key gives 0, then its scan code.
  virtual char ReadKey() = 0;
  // The descriptor that becomes readable when a local key arrives, for the program's one
  // wait; -1 when the console has no keyboard.
  virtual int InputHandle() const { return -1; }
  // Hands the terminal to a child program in the modes found at start, and takes it back.
  virtual void Suspend() {}
  virtual void Resume() {}
  // Bytes sent to the caller, shown on the console's screen as the caller's terminal shows
  // them (see CallerEcho); never passed to the console's terminal as they are.
  virtual void Echo(std::string_view bytes) { (void)bytes; }
};

// Installs the console the free functions use; returns the one it replaces.
Console* InstallConsole(Console* console);
Console& TheConsole();

void ConsoleReset();
void ConsoleClear();
void ConsoleGotoXY(uint8_t column, uint8_t row);
void ConsoleWrite(std::string_view text);
// The text followed by a line end (CR LF).
void ConsoleWriteLine(std::string_view text);
void ConsoleDelay(uint16_t milliseconds);
bool ConsoleKeyPressed();
char ConsoleReadKey();
void ConsoleEcho(std::string_view bytes);
void ConsoleSuspend();
void ConsoleResume();

}  // namespace tarvik
