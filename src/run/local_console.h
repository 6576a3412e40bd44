// The local console of a real run: the screen model drawn on the console terminal (or as
// plain lines when there is none) and the terminal's keyboard.
#pragma once

namespace tarvik {

// Creates the console, installs it for the free console functions and installs the exit
// procedure that gives the terminal back as it was found.
void ConsoleInit();

}  // namespace tarvik
