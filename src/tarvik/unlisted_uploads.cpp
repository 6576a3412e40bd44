#include "tarvik/unlisted_uploads.h"

#include "books/books_steps.h"
#include "platform/files/file.h"
#include "tarvik/exit_handler.h"
#include "util/run_end.h"

namespace tarvik {

namespace {

// The ends the run chose, or the operator: a failure of the listing is then the run's.
bool EndedWithoutFailure(const RunEnding& ending) {
  return ending.exit_code == 0 || ending.exit_code == 255;
}

}  // namespace

void ListUnlistedUploadsAtEnd(RunEnding& ending) {
  if (!AnyUploadUnlisted()) return;
  // The run is ending already: a stop signal must not cut the listing's lock wait short,
  // which is bounded in any case.
  SetLockWaitEnding(nullptr);
  try {
    ListUnlistedUploads();
  } catch (const RunFailure& failure) {
    RunEnding listing{failure.code, failure.address};
    ExitHandler(listing);
    if (EndedWithoutFailure(ending)) ending.exit_code = listing.exit_code;
  } catch (...) {
    // Nothing more can be listed; the exit procedures after this one must still run.
  }
}

void InstallUnlistedUploadsListing() {
  InstallExitProcedure(ListUnlistedUploadsAtEnd);
}

}  // namespace tarvik
