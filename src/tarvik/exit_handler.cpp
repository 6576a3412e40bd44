#include "tarvik/exit_handler.h"

#include "board/file_names.h"
#include "console/console.h"
#include "run/run_state.h"
#include "util/text_file_append.h"

namespace tarvik {

// The second header line of a new Errors.Dat.
constexpr const char* kErrorsCredit = "Please notify the Tarvik project of these errors.";

std::string HexWord(uint16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(4, '0');
  for (int i = 0; i < 4; ++i) out[3 - i] = kDigits[(value >> (4 * i)) & 0xF];
  return out;
}

namespace {


// The failure's lines go in one write under the log's lock; a log this run created and could
// not write is removed again, so the next failure still starts it with its header.
void AppendToErrorLog(const RunEnding& ending) {
  TextAppender log;
  if (DosError err = TextAppender::Open(kErrorLogFile, WhenMissing::kCreate, &log); err != kDosOk)
    Fail(err);
  if (log.was_empty()) {
    log.WriteLine("The following Error Codes and Addresses were generated!");
    log.WriteLine(kErrorsCredit);
    log.WriteLine("");
  }
  log.WriteLine("Error Code Generated: " + std::to_string(ending.exit_code) + " Address: " +
                HexWord(ending.address.segment) + ":" + HexWord(ending.address.offset));
  log.WriteLine(g_run.CurrentProcedure.str());
  if (DosError err = log.Commit(); err != kDosOk) {
    // The failure to report is err.
    if (log.created()) static_cast<void>(DeleteFile(kErrorLogFile));
    Fail(err);
  }
  log.Close();
}

}  // namespace

void ExitHandler(RunEnding& ending) {
  if (ending.address.IsZero()) return;
  try {
    AppendToErrorLog(ending);
    ending.address = FailureAddress{};
  } catch (const RunFailure& f) {
    // The log could not be written: this failure ends the run in place of the first one,
    // and since nothing recorded it, the screen says so.
    ending.exit_code = f.code;
    ending.address = f.address;
    try {
      ConsoleWriteLine("Runtime error " + std::to_string(f.code) + " at " +
                       HexWord(f.address.segment) + ":" + HexWord(f.address.offset) + ".");
    } catch (...) {
    }
  }
}

void InstallExitHandler() {
  InstallExitProcedure(ExitHandler);
}

}  // namespace tarvik
