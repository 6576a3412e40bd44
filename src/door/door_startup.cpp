#include "door/door_startup.h"

#include "door/door_backends.h"
#include "door/door_channel.h"
#include "door/session_clock.h"
#include "platform/line/fossil_port.h"
#include "platform/line/line_io.h"
#include "platform/os/signals.h"
#include "run/exit_chain.h"

namespace tarvik {

void DoorStartup() {
  g_door = DoorChannelState{};
  // A lent line's writes wait for a caller who stopped reading only while the dialogue's time
  // lasts, and not past a termination signal.
  SetSendPatience([] { return TerminationSignal() == 0 && DoorStillSending(); });
  // A port still open when the program ends is closed with DTR dropped: the modem hangs up.
  // A line the board lent the door is only given back in the modes it came in.
  InstallExitProcedure([](RunEnding&) {
    TheSerialLibrary().CloseAll();
    TheFossil().ReleaseAll();
  });
  g_session.LastActivity = SecondsSinceMidnight();
}

}  // namespace tarvik
