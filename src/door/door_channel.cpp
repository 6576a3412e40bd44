#include "door/door_channel.h"

#include <algorithm>
#include <string>

#include "board/tarvik_config_line.h"
#include "console/console.h"
#include "door/door_backends.h"
#include "door/session_clock.h"

namespace tarvik {

DoorChannelState g_door;

namespace {

constexpr uint16_t kReceiveQueue = 128;
constexpr uint16_t kTransmitQueue = 4096;
// How long a send sleeps before it offers its character again; the queue empties at the
// line's speed, so this is about the time a few characters take.
constexpr int kSendSliceMs = 10;
// A purge takes what is there, not a caller who keeps sending.
constexpr std::size_t kPurgeLimit = 1 << 20;
constexpr std::size_t kPurgeBlock = 1024;

// Lets the session clock's wait sleep on the open line.
class ChannelWatch : public LineWatch {
 public:
  int Handle() override {
    return g_door.FossilActive ? TheFossil().WaitHandle(g_door.FossilPort)
                               : TheSerialLibrary().WaitHandle(g_door.ComPort);
  }
  bool Ready() override { return !DoorCarrier() || DoorCharReady(); }
  bool OutputPending() override {
    return !g_door.FossilActive && TheSerialLibrary().OutputPending(g_door.ComPort);
  }
};

ChannelWatch g_watch;

// Bytes taken from the line in a block but not handled yet: they come before the line's.
std::string g_ahead;

bool AheadWaiting() {
  return !g_ahead.empty();
}

uint8_t TakeAhead() {
  auto ch = static_cast<uint8_t>(g_ahead.front());
  g_ahead.erase(0, 1);
  return ch;
}

void RefreshTimeLeft() {
  g_session.TimeLeft = MinutesLeft(g_session.BaseTime, g_session.AllowedMinutes);
}

}  // namespace

LineRate RateFor(std::string_view baud_text) {
  char first = baud_text.size() > 0 ? baud_text[0] : '\0';
  char second = baud_text.size() > 1 ? baud_text[1] : '\0';
  switch (first) {
    case '3':
      if (second == '0') return {0x43, 300};
      if (second == '8') return {0x23, 38400};
      return {0x23, 300};
    case '6':
      return {0x63, 2400};
    case '1':
      if (second == '2') return {0x83, 1200};
      if (second == '9') return {0x03, 19200};
      return {0x03, 1200};
    case '2':
      return {0xA3, 2400};
    case '4':
      return {0xC3, 4800};
    case '9':
      return {0xE3, 9600};
    default:
      return {0xA3, 2400};
  }
}

bool DoorOpen(std::string_view port_text, std::string_view baud_text) {
  char digit = PortDigit(port_text);
  LineRate rate = RateFor(baud_text);
  g_door.FossilActive = false;
  g_door.LineLost = false;
  g_ahead.clear();
  if (digit != '0') {
    if (digit >= '1' && digit <= '4') g_door.FossilPort = static_cast<uint16_t>(digit - '1');
    g_door.FossilActive = TheFossil().Init(g_door.FossilPort) == kFossilSignature;
    if (g_door.FossilActive) {
      TheFossil().SetLine(rate.fossil_code, g_door.FossilPort);
      g_door.Open = true;
      WatchLine(&g_watch);
      return true;
    }
  }
  g_door.ComPort = (digit >= '0' && digit <= '9') ? static_cast<int16_t>(digit - '0') : 0;
  if (!TheSerialLibrary().SerialOpen(g_door.ComPort, rate.direct_rate, 'N', 8, 1, kReceiveQueue,
                                     kTransmitQueue, true)) {
    return false;
  }
  g_door.Open = true;
  WatchLine(&g_watch);
  return true;
}

void DoorClose() {
  WatchLine(nullptr);
  g_door.Open = false;
  if (g_door.FossilActive) {
    TheFossil().DeInit(g_door.FossilPort);
    return;
  }
  TheSerialLibrary().SerialClose(g_door.ComPort, false);
}

bool DoorCarrier() {
  if (g_door.LineLost) return false;
  if (g_door.FossilActive) return (TheFossil().Status(g_door.FossilPort) & kCarrierDetect) != 0;
  return (TheSerialLibrary().SerialModemStatus(g_door.ComPort) & kCarrierDetect) != 0;
}

bool DoorCharReady() {
  if (AheadWaiting()) return true;
  if (g_door.FossilActive) return TheFossil().LookAhead(g_door.FossilPort) != kFossilNothingWaiting;
  return TheSerialLibrary().SerialPeek(g_door.ComPort, g_door.RecvByte);
}

namespace {

// The caller's waiting character; the carrier is tested before every try in direct mode.
int TakeRemote() {
  if (AheadWaiting()) return TakeAhead();
  if (g_door.FossilActive) return TheFossil().Receive(g_door.FossilPort);
  for (;;) {
    if (!DoorCarrier()) return kNoChar;
    if (TheSerialLibrary().SerialGet(g_door.ComPort, g_door.RecvByte)) return g_door.RecvByte;
  }
}

}  // namespace

int DoorReadChar() {
  g_session.LastActivity = SecondsSinceMidnight();
  RefreshTimeLeft();
  bool key = false;
  for (;;) {
    GiveUpTimeSlice();
    RefreshTimeLeft();
    key = ConsoleKeyPressed();
    if (key || !DoorCarrier() || DoorCharReady() || g_session.TimeLeft == 0) break;
  }
  if (key) return static_cast<uint8_t>(ConsoleReadKey());
  if (!DoorCarrier() || !DoorCharReady()) return kNoChar;
  return TakeRemote();
}

int DoorPeekRemote(int wait_ms) {
  if (!DoorCharReady()) {
    int handle = g_watch.Handle();
    TheSessionTimer().Wait({&handle, 1}, wait_ms);
    if (!DoorCharReady()) return kNoChar;
  }
  if (AheadWaiting()) return static_cast<uint8_t>(g_ahead.front());
  if (g_door.FossilActive) return TheFossil().LookAhead(g_door.FossilPort) & 0xFF;
  return g_door.RecvByte;
}

void DoorTakeRemote() {
  TakeRemote();
}

std::size_t DoorTakeWaiting(uint8_t* buf, std::size_t max) {
  std::size_t n = std::min(max, g_ahead.size());
  std::copy_n(g_ahead.begin(), n, buf);
  g_ahead.erase(0, n);
  if (n == max) return n;
  if (g_door.FossilActive) return n + TheFossil().ReadBlock(buf + n, max - n, g_door.FossilPort);
  return n + TheSerialLibrary().SerialRead(g_door.ComPort, buf + n, max - n);
}

void DoorPutBack(const uint8_t* bytes, std::size_t n) {
  g_ahead.insert(0, reinterpret_cast<const char*>(bytes), n);
}

bool DoorSkipTo(uint8_t stop) {
  uint8_t buf[kPurgeBlock];
  for (std::size_t n = DoorTakeWaiting(buf, sizeof buf); n > 0;
       n = DoorTakeWaiting(buf, sizeof buf)) {
    const uint8_t* found = std::find(buf, buf + n, stop);
    if (found != buf + n) {
      DoorPutBack(found + 1, static_cast<std::size_t>(buf + n - found - 1));
      return true;
    }
  }
  return false;
}

void DoorPurgeInput() {
  uint8_t buf[kPurgeBlock];
  std::size_t dropped = 0;
  while (dropped < kPurgeLimit && DoorCarrier()) {
    std::size_t n = DoorTakeWaiting(buf, sizeof buf);
    if (n == 0) break;
    dropped += n;
  }
}

bool DoorStillSending() {
  if (g_door.LineLost) return false;
  RefreshTimeLeft();
  g_door.LineLost = g_session.TimeLeft == 0;
  return !g_door.LineLost;
}

namespace {

// A full queue is waited out while the caller is there and the dialogue's time lasts;
// without a carrier the rest is dropped. The FOSSIL driver waits in the same way.
void SendToCaller(std::string_view text) {
  if (g_door.LineLost || text.empty()) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  std::size_t n = text.size();
  if (g_door.FossilActive) {
    TheFossil().SendBlock(bytes, n, g_door.FossilPort);
    return;
  }
  SerialLibrary& serial = TheSerialLibrary();
  while (n > 0) {
    bool carrier = DoorCarrier();
    std::size_t queued = serial.SerialWrite(g_door.ComPort, bytes, n);
    bytes += queued;
    n -= queued;
    if (n == 0 || queued > 0) continue;
    if (!carrier || !DoorStillSending()) return;
    TheSessionTimer().WaitForRoom(serial.WaitHandle(g_door.ComPort), kSendSliceMs);
  }
}

}  // namespace

// Both modes show what is sent through the local console's screen, which carries out the
// usual screen sequences and shows every other control byte as a glyph.
void LocalEcho(std::string_view text) {
  ConsoleEcho(text);
}

// The text goes out as one block, and is shown as one.
void DoorSendText(bool echo, std::string_view text) {
  SendToCaller(text);
  if (echo && !text.empty()) LocalEcho(text);
}

void DoorSendLine(bool echo, std::string_view text) {
  DoorSendText(echo, text);
  DoorSendText(echo, "\n\r");
}

void DoorClearScreen(bool echo) {
  DoorSendText(echo, "\x1b[2J");
}

}  // namespace tarvik
