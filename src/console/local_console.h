// The local console of a real run: the screen model drawn on the console's terminal (or as
// plain lines when there is none) and that terminal's keyboard.
//
// Where it goes: TARVIK_CONSOLE unset, standard output (a terminal is drawn on and its
// keyboard read; anything else gets plain lines); TARVIK_CONSOLE=none, nowhere (a board that
// hands the caller's line over on standard input and output sets it); any other value, the
// terminal or file at that host path (a file gets plain lines appended).
#pragma once

namespace tarvik {

// Creates the console, installs it for the free console functions, takes the run's signals
// and installs the exit procedure that gives the terminal back as it was found.
void ConsoleInit();

}  // namespace tarvik
