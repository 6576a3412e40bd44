// The character line to the caller: opened through a FOSSIL driver when one serves the port,
// otherwise by running the serial port directly. Everything sent can be shown on the local
// screen too, through the local console's own screen, never passed to the operator's terminal
// as it is. Reads wait under the session clock's limits, and so do sends: a caller who takes
// nothing until the dialogue's time is up has lost the line, as if the carrier had dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/text.h"

namespace tarvik {

struct DoorChannelState {
  bool FossilActive = false;
  uint16_t FossilPort = 0;  // 0 is COM1
  int16_t ComPort = 0;      // 1 is COM1
  uint8_t RecvByte = 0;
  bool Open = false;
  bool LineLost = false;  // a send waited out the dialogue's time: no carrier from then on
};

extern DoorChannelState g_door;

// What DoorReadChar gives when it ends without a character (carrier lost, time out).
inline constexpr int kNoChar = -1;

// The two settings the first characters of the baud text select.
struct LineRate {
  uint8_t fossil_code;
  uint16_t direct_rate;
};
LineRate RateFor(std::string_view baud_text);

bool DoorOpen(std::string_view port_text, std::string_view baud_text);
void DoorClose();
bool DoorCarrier();
bool DoorCharReady();
// A character 0 to 255, or kNoChar.
int DoorReadChar();
void DoorSendText(bool echo, std::string_view text);
void DoorSendLine(bool echo, std::string_view text);
void DoorClearScreen(bool echo);
Text<255> DoorReadLine(bool echo);
void LocalEcho(std::string_view text);

// The caller's next character without taking it, waiting at most wait_ms for it to arrive;
// kNoChar when none came. Local keys are not looked at.
int DoorPeekRemote(int wait_ms);
// Takes the character DoorPeekRemote showed.
void DoorTakeRemote();
// Takes up to max of the caller's bytes that are already here, without waiting; the count.
std::size_t DoorTakeWaiting(uint8_t* buf, std::size_t max);
// Puts bytes taken but not handled back in front of what waits.
void DoorPutBack(const uint8_t* bytes, std::size_t n);
// Takes the caller's waiting bytes up to and including the first `stop`, without waiting;
// what follows it stays waiting. True when `stop` was among them.
bool DoorSkipTo(uint8_t stop);
// Drops what the caller has sent so far (what a transfer program left on the line).
void DoorPurgeInput();
// For a send that cannot go on: true while the dialogue's time lasts; once it is up the line
// counts as lost and this stays false.
bool DoorStillSending();

}  // namespace tarvik
