/*
 * Takes the program's console while it lives, records writes as raw bytes and on the screen model,
 * and hands out queued keys.
 */
#include "support/recording_console.h"

namespace tarvik::test {

RecordingConsole::RecordingConsole() : previous_(InstallConsole(this)) {}

RecordingConsole::~RecordingConsole() { InstallConsole(previous_); }

void RecordingConsole::Write(std::string_view text) {
  written.append(text);
  screen.Write(text);
}

char RecordingConsole::ReadKey() {
  if (keys.empty()) return 0;
  char k = keys.front();
  keys.pop_front();
  return k;
}

}  // namespace tarvik::test
