// Writes the caller's record back for the board, at the length the board wrote it. The new
// record goes to a file beside the old one and replaces it only once it is safely on disk, so
// a crash or a full disk can never leave the board with an empty or partial record.
#include "board/file_names.h"
#include "config/config_steps.h"
#include "config/time_stats.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "util/record_file.h"
#include "util/run_end.h"

namespace tarvik {

namespace {

constexpr std::string_view kCallerFile = kExitInfoFile;
constexpr std::string_view kNewCallerFile = kNewExitInfoFile;

// A stray new record left by a killed run is removed first, so that not even a read-only
// one can stand in the way.
void WriteNewRecord() {
  if (DosError err = DeleteFile(kNewCallerFile); err != kDosOk && err != kDosFileNotFound)
    Fail(err);
  RecordFile out;
  if (DosError err = RecordFile::Open(kNewCallerFile, CallerRecord::kSize, OpenMode::kCreate, &out);
      err != kDosOk) {
    Fail(err);
  }
  out.Write(g_run.Caller.bytes());
  out.WriteBytes(g_run.Caller.tail());
  out.Sync();
  out.Close();
}

}  // namespace

void UpdateUser() {
  g_run.CurrentProcedure = tags::kUpdateUser;
  GetTimeStats();
  try {
    WriteNewRecord();
    if (DosError err = RenameReplacing(kNewCallerFile, kCallerFile); err != kDosOk) Fail(err);
  } catch (const RunFailure&) {
    // The old record stays; only the half-written new one goes, if it can: the run's failure
    // is the one reported.
    static_cast<void>(DeleteFile(kNewCallerFile));
    throw;
  }
}

}  // namespace tarvik
