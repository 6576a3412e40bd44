// The caller's edited line. Terminals send arrow and function keys as escape sequences; one
// that arrives in a single burst is taken as one key and ignored, so that it neither ends
// the answer nor leaks its tail into the next one. A lone escape still empties the line.
#include "door/door_channel.h"
#include "door/session_clock.h"

namespace tarvik {
namespace {

// A terminal sends a key's sequence in one go; a person cannot type the bytes this fast.
constexpr int kBurstMs = 40;

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kReturn = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kDelete = 127;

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

}  // namespace

Text<255> DoorReadLine(bool echo) {
  std::string line;
  bool complete = false;
  do {
    int ch = DoorReadChar();
    // Nothing came (the carrier went or the time ran out): nothing is echoed or added.
    if (ch == kNoChar) break;
    if (ch == kEscape && SkipKeySequence()) continue;
    // Many terminals send DEL for their Backspace key: it edits, and echoes, as a backspace.
    if (ch == kDelete) ch = kBackspace;
    DoorSendChar(echo, static_cast<uint8_t>(ch));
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
        if (line.size() < 255) line.push_back(static_cast<char>(ch));
        break;
    }
  } while (!complete && DoorCarrier() && g_session.TimeLeft != 0);
  return Text<255>(line);
}

}  // namespace tarvik
