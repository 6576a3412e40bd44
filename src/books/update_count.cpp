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

// Rewrites directory's Files.BBS with the counters of `listed` raised; a directory without
// a listing is passed over.
void RaiseCountersIn(const std::string& directory, const std::string& listed) {
  std::string listing = directory + std::string(kFilesListing);
  std::string fresh = directory + "Files.New";
  TextReader in;
  if (TextReader::Open(listing, &in) != kDosOk) return;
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
  in.Close();
  out.Sync();
  out.Close();
  if (int err = RenameReplacing(fresh, listing); err != kDosOk) Fail(err);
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
    if (listed.empty() || !g_run.Downloads[i].OnBoard) continue;
    RaiseCountersIn(parts.directory, listed);
  }
}

}  // namespace tarvik
