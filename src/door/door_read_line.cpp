// The caller's edited line. Terminals send arrow and function keys as escape sequences; one
// that arrives in a single burst is taken as one key and ignored, so that it neither ends
// the answer nor leaks its tail into the next one. A lone escape still empties the line.
#include <string>

#include "door/door_channel.h"
#include "door/session_clock.h"
#include "util/control_chars.h"

namespace tarvik {
namespace {

using ascii::kBackspace;
using ascii::kDelete;
using ascii::kEscape;
using ascii::kLineFeed;
using ascii::kReturn;

// A terminal sends a key's sequence in one go; a person cannot type the bytes this fast.
constexpr int kBurstMs = 40;

constexpr std::size_t kMaxLine = 255;
constexpr std::size_t kBlock = 4096;

bool IsFinalByte(int ch) {
  return ch >= 0x40 && ch <= 0x7E;
}
bool IsParameterOrIntermediate(int ch) {
  return ch >= 0x20 && ch <= 0x3F;
}

// After an escape: takes a control sequence (ESC [ ... final) or a single-shift key
// (ESC O final) that follows at once. False when none follows: the escape stands alone.
bool SkipKeySequence() {
  int introducer = DoorPeekRemote(kBurstMs);
  if (introducer != '[' && introducer != 'O') return false;
  DoorTakeRemote();
  for (;;) {
    int ch = DoorPeekRemote(kBurstMs);
    if (ch == kNoChar) return true;
    if (introducer == '[' && IsParameterOrIntermediate(ch)) {
      DoorTakeRemote();
      continue;
    }
    if (IsFinalByte(ch)) DoorTakeRemote();
    return true;
  }
}

// The line as it is typed, and what goes back to the caller for each character.
struct LineEdit {
  std::string line;
  bool complete = false;
  std::string echo;

  void Type(uint8_t ch) {
    // Many terminals send DEL for their Backspace key: it edits, and echoes, as a backspace.
    if (ch == kDelete) ch = kBackspace;
    // Every character goes back to the caller, control characters included.
    echo.push_back(static_cast<char>(ch));
    switch (ch) {
      case kBackspace:
        if (!line.empty()) line.pop_back();
        break;
      case kReturn:
      case kLineFeed:
        complete = true;
        break;
      case kEscape:
        line.clear();
        complete = true;
        break;
      default:
        if (line.size() < kMaxLine) line.push_back(static_cast<char>(ch));
        break;
    }
  }

  void SendEcho(bool local) {
    DoorSendText(local, echo);
    echo.clear();
  }
};

}  // namespace

// The characters are taken as they come, a whole block of those already waiting at once
// (a flood is read, echoed and drawn in blocks), and handled one by one by the rules above;
// what follows the end of the line stays waiting for the next answer.
Text<255> DoorReadLine(bool echo) {
  LineEdit edit;
  uint8_t block[kBlock];
  do {
    int first = DoorReadChar();
    // Nothing came (the carrier went or the time ran out): nothing is echoed or added.
    if (first == kNoChar) break;
    block[0] = static_cast<uint8_t>(first);
    std::size_t n = 1 + DoorTakeWaiting(block + 1, kBlock - 1);
    std::size_t used = 0;
    while (used < n && !edit.complete) {
      uint8_t ch = block[used++];
      if (ch == kEscape) {
        // A key's sequence is looked for on the line itself, which may still have to bring
        // the rest of it: the block's rest goes back first.
        DoorPutBack(block + used, n - used);
        used = n;
        edit.SendEcho(echo);
        if (SkipKeySequence()) break;
      }
      edit.Type(ch);
    }
    DoorPutBack(block + used, n - used);
    edit.SendEcho(echo);
  } while (!edit.complete && DoorCarrier() && g_session.TimeLeft != 0);
  return Text<255>(edit.line);
}

}  // namespace tarvik
