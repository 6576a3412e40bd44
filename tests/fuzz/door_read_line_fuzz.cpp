// The caller's edited lines over the door channel, with the caller's side played from the
// fuzzer's bytes. Input: one byte choosing the FOSSIL (odd) or the direct port (even), then
// what the caller types. The caller stays on the line; the dialogue's time runs out after it.
#include <string>

#include "door/door_channel.h"
#include "door/session_clock.h"
#include "fuzz/fuzz_board.h"
#include "fuzz/idle_timer.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  bool fossil = (run.in.Byte() & 1) != 0;
  test::RecordingBackends backends;
  test::CallerSide& caller = fossil ? backends.fossil.caller : backends.serial.caller;
  fuzz::IdleTimer timer(caller);
  g_door = DoorChannelState{};
  g_session = SessionClock{1000, 5, 5, 1000};
  if (fossil) backends.fossil.served = {0};
  FUZZ_CHECK(DoorOpen("COM1", "2400"));
  caller.Type(run.in.Rest());
  std::size_t typed = run.in.Rest().size();
  std::size_t answers = 0;
  while (DoorCharReady() && g_session.TimeLeft != 0) {
    std::string line = DoorReadLine(true).str();
    FUZZ_CHECK(line.size() <= 255);
    FUZZ_CHECK(line.find_first_of("\r\n\x1b") == std::string::npos);
    // Every answer takes at least one typed byte, so the dialogue always ends.
    FUZZ_CHECK(++answers <= typed + 1);
  }
  // Only what the caller typed is echoed, never more.
  FUZZ_CHECK(caller.sent.size() <= typed);
  DoorClose();
  return 0;
}
