#include "transfer/run_bimodem.h"

#include <string>

#include "board/transfer_exit.h"
#include "config/config_steps.h"
#include "console/console.h"
#include "platform/os/signals.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "transfer/bimodem_command.h"
#include "util/file_size.h"
#include "util/run_end.h"
#include "util/run_program.h"
#include "util/strings.h"

namespace tarvik {
namespace {

[[noreturn]] void StopWith(std::string_view message) {
  ConsoleWriteLine(message);
  EndRun();
}

// Runs the transfer program and stops the run unless it ended with a code below 100
// (transfer_exit::kFirstFailure).
void LaunchAndJudge(const std::string& command) {
  // Every way a start can fail comes back as a loader number, so a transfer that never ran
  // is never judged by an exit code.
  DosError dos_error = RunProgram(command, NullRunHook);
  if (dos_error != 0) StopWith(StartFailureMessage(dos_error));
  // Told to stop while it ran: the signal went on to the program, and what its log says was
  // done is booked whatever its end; the run then ends by the signal.
  if (TerminationSignal() != 0) {
    DeferTermination();
    return;
  }
  ProgramExit exit = LastProgramExit();
  // Killed by a signal (out of memory, a crash, an operator's kill): there is no exit code,
  // but what its log records was done is as real as after a code below 100, and booked.
  if (exit.by_signal) {
    ConsoleWriteLine(KilledProgramMessage(exit.signal));
    return;
  }
  if (exit.code < transfer_exit::kFirstFailure) return;
  if (auto message = BimodemFailureMessage(exit.code)) StopWith(*message);
  EndRun();
}

}  // namespace

void RunBimodem() {
  g_run.CurrentProcedure = tags::kRunBimodem;
  if (!FileSizeKB(g_run.BiModemProgram, g_run.FileKB))
    StopWith(NoTransferProgramMessage(g_run.BiModemProgram));
  g_run.BaudText = BaudTextFor(g_run.Caller.BaudRate());
  g_run.MinutesText = ReadDorInfo();
  g_run.AllowanceText =
      AllowanceTextFor(g_run.Caller.TodayDownloadKB(), g_run.Caller.DailyDownloadLimitKB());
  g_run.AllowanceText = ReadLimits(g_run.AllowanceText);

  BimodemValues values{g_run.BiModemConfigFile, g_run.TransferLogFile, g_run.BaudText,
                       g_run.AllowanceText, g_run.MinutesText};
  std::string tail = BimodemTail(values);
  ConsoleGotoXY(1, 1);
  ConsoleWrite(BimodemScreenLine(g_run.BiModemProgram, values));
  ConsoleGotoXY(1, 25);
  // The name is the caller's own: shown without line breaks, which would move the screen.
  ConsoleWrite("Current Caller: " + CleanLineText(g_run.Caller.UserName()));
  LaunchAndJudge(g_run.BiModemProgram.str() + tail);
}

}  // namespace tarvik
