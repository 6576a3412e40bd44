// What a report shows of the bytes a program sent to the caller's terminal: the text, never
// the screen controls themselves, which on the operator's terminal would clear it, move its
// cursor or change its modes and so hide the rest of the report.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// Fed the caller's bytes in the pieces they arrive in. Line ends become plain newlines (a CR
// is dropped); a clear-screen is dropped, as a transcript shows the screens one after the
// other; LF and TAB stay; every other control byte, and every byte from 0x80 up, is shown as
// `cat -v` shows it (ESC as "^[", 0x9B as "M-^["), so nothing reaches the terminal as a control.
class CallerTranscript {
 public:
  // The text for the bytes so far. The start of a clear-screen at the end of `bytes` is held
  // back until the next piece says whether it is one.
  std::string Take(std::string_view bytes);
  // What is still held back, shown as it stands: the bytes have ended.
  std::string Finish();

 private:
  std::string held_;
};

}  // namespace tarvik
