#include "tarvik/run_sequence.h"

#include <new>

#include "board/file_names.h"
#include "books/books_steps.h"
#include "config/check_local.h"
#include "config/config_steps.h"
#include "console/console.h"
#include "console/local_console.h"
#include "door/door_startup.h"
#include "platform/files/file.h"
#include "platform/os/signals.h"
#include "run/current_procedure.h"
#include "run/exit_chain.h"
#include "run/run_state.h"
#include "tarvik/exit_handler.h"
#include "tarvik/unlisted_uploads.h"
#include "transfer/run_bimodem.h"
#include "translog/transfer_log.h"
#include "util/run_end.h"

namespace tarvik {


void RunSteps() {
  g_run.DescriptionsNeeded = false;
  ConsoleReset();
  ConsoleClear();
  CheckLocal();
  g_run.TransferLogFile = kTransferLogFile;
  g_run.UpdateCounters = false;
  ReadTarvikConfig();
  ReadConfig();
  WritePathList();
  RunBimodem();
  ConsoleClear();
  OpenLogs();
  ReadLog();
  Uploads();
  Downloads();
  CloseLogs();
  UpdateUser();
  WriteClosingSummary();
  if (g_run.UpdateCounters) UpdateCount();
  WriteSysLog();
  if (!g_run.DescriptionsNeeded) return;
  // A run told to stop asks the caller nothing more, yet every upload gets its listing line.
  if (DeferredTermination() == 0) {
    PromptForDescription();
  } else {
    ListUnlistedUploads();
  }
}

int RunTarvik(const std::vector<std::string>& params) {
  g_run = RunState{};
  g_params = params;
  RunEnding ending;
  try {
    DoorStartup();
    ConsoleInit();
    // A wait for another node's lock ends on SIGTERM or SIGHUP as a screen operation does.
    SetLockWaitEnding([] { ConsoleWrite(""); });
    g_run.CurrentProcedure = tags::kProgram;
    InstallUnlistedUploadsListing();
    InstallExitHandler();
    RunSteps();
  } catch (const PlannedStop&) {
    ending.exit_code = 0;
  } catch (const RunFailure& failure) {
    ending.exit_code = failure.code;
    ending.address = failure.address;
  } catch (const CtrlBreak&) {
    ending.exit_code = 255;
  } catch (const std::bad_alloc&) {
    // Out of memory is the runtime's heap-overflow failure.
    ending.address = FailureAddress::From(std::source_location::current());
    ending.exit_code = 203;
  }
  RunExitProcedures(ending);
  return ending.exit_code;
}

}  // namespace tarvik
