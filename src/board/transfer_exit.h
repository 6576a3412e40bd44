// The transfer program's exit codes, as BiModem ends and the door judges them; tarvik-zmodem
// and tarvik-dosbox end with the same. Below kFirstFailure the transfer ended and what its log
// says was done is booked. From kFirstFailure up nothing is booked: 100 to 103 are the failures
// the door names on the local screen, and a program's own failures, from kFirstOwnFailure up,
// end the run without a message (the program says why on its standard error).
#pragma once

namespace tarvik::transfer_exit {

inline constexpr int kEnded = 0;     // the session ended
inline constexpr int kCutShort = 1;  // tarvik-zmodem: the line was lost or a signal stopped it

inline constexpr int kFirstFailure = 100;
inline constexpr int kLossOfCarrier = 100;
inline constexpr int kAlteredRemote = 101;
inline constexpr int kCtsOff = 102;
inline constexpr int kNoConnection = 103;  // the caller's line cannot be found or opened

inline constexpr int kFirstOwnFailure = 104;
// tarvik-zmodem's: its command line, its settings or a file it needs is wrong.
inline constexpr int kRefused = kFirstOwnFailure;

}  // namespace tarvik::transfer_exit
