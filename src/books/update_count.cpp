// UpdateCount: raise the download counters in the listing of each sent file's directory. A
// listing is copied into Files.New with the matching lines changed, and Files.New then takes
// the listing's place in one rename, so the listing is never missing or partial on disk.
#include "books/books_steps.h"
#include "books/counter_rule.h"
#include "books/listing.h"
#include "platform/file.h"
#include "run/console.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "util/run_end.h"
#include "util/text_file.h"

namespace tarvik {

namespace {

// Copies the listing into `fresh` with the counters of `listed` raised. Whatever follows the
// end mark (the mark included) is carried over unchanged: readers that stop at the mark see
// what they saw before, and nothing is lost.
void CopyRaising(TextReader& in, const std::string& fresh, const std::string& listed) {
  TextWriter out;
  if (int err = TextWriter::Create(fresh, &out); err != kDosOk) Fail(err);
  while (!in.AtEnd()) {
    // Long lines are carried whole: a listing line is never cut by a counter update.
    std::string line = in.ReadLine(kUnlimited);
    // A plain prefix test: letter case counts, and 'READ' also matches 'README.TXT'.
    if (line.starts_with(listed)) {
      int status = 0;
      line = RaiseCounter(line, &status);
      g_run.StatusCode = static_cast<int16_t>(status);
    }
    out.WriteLine(line);
  }
  out.Write(in.TakeRest());
  out.Sync();
  out.Close();
}

// Rewrites directory's Files.BBS with the counters of `listed` raised. The listing stays locked
// from its reading through the rename, so no other node's lines or counts are lost, and Files.New
// is only ever touched under it: a stray one left by a killed run is simply replaced.
void RaiseCountersIn(const std::string& directory, const std::string& listed) {
  std::string listing = directory + std::string(kFilesListing);
  std::string fresh = directory + "Files.New";
  File locked;
  int err = File::OpenLocked(listing, OpenMode::kRead, WhenMissing::kFail, &locked);
  // Only a directory without a listing is passed over: a listing that is there but cannot
  // be read must not lose its download silently.
  if (err == kDosFileNotFound || err == kDosPathNotFound) return;
  if (err != kDosOk) Fail(err);
  TextReader in = TextReader::Over(std::move(locked));
  try {
    if (int del = DeleteFile(fresh); del != kDosOk && del != kDosFileNotFound) Fail(del);
    CopyRaising(in, fresh, listed);
    if (int ren = RenameReplacing(fresh, listing); ren != kDosOk) Fail(ren);
  } catch (const RunFailure&) {
    // The listing stays as it was; the half-made copy goes.
    DeleteFile(fresh);
    throw;
  }
  // Closing releases the lock, now that the new listing is in place.
  in.Close();
}

}  // namespace

void UpdateCount() {
  g_run.CurrentProcedure = tags::kUpdateCount;
  if (g_run.DownloadCount < 1) return;
  ConsoleWriteLine("Updating Download Counters....");
  for (int i = 0; i < g_run.DownloadCount; ++i) {
    PathParts parts = SplitPath(g_run.Downloads[i].Path);
    std::string listed = parts.NameAndExtension();
    ConsoleWriteLine("Updating " + listed);
    // A path that names no file (a directory, ending in '\') would match every line of the
    // listing and raise every counter in it.
    if (listed.empty()) continue;
    RaiseCountersIn(parts.directory, listed);
  }
}

}  // namespace tarvik
