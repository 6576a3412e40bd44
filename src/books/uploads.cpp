// Uploads: credit every received file that is on disk, list it in the upload directory's
// listing (or the private one), and log it in the transfer program's text log.
#include <optional>

#include "books/books_steps.h"
#include "books/listing.h"
#include "books/saturating.h"
#include "books/text_log_line.h"
#include "books/upload_lines.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "translog/log_entry.h"

namespace tarvik {

namespace {

void Credit() {
  CallerRecord& caller = g_run.Caller;
  g_run.UploadKB = SaturatingAdd(g_run.UploadKB, g_run.FileKB);
  caller.SetTotalUploadKB(SaturatingAdd(caller.TotalUploadKB(), g_run.FileKB));
  caller.SetTotalUploadFiles(SaturatingAdd(caller.TotalUploadFiles(), 1));
}

bool IsPrivate(const UploadEntry& entry) {
  return g_run.PrivateUploads && MarksPrivateUpload(entry.Description.str());
}

}  // namespace

void Uploads() {
  g_run.CurrentProcedure = tags::kUploads;
  if (g_run.UploadCount <= 0) return;
  // Both listings are opened first, so they exist afterwards even when no file made it.
  UploadLines files(kFilesListing);
  std::optional<UploadLines> private_files;
  if (g_run.PrivateUploads) private_files.emplace(kPrivateListing);
  for (int i = 0; i < g_run.UploadCount; ++i) {
    UploadEntry& entry = g_run.Uploads[i];
    if (!EntryFileSizeKB(entry, g_run.FileKB)) continue;
    Credit();
    entry.Credited = true;
    if (IsPrivate(entry)) {
      // The prefix only marks the upload as private; it is not part of the description.
      entry.Description = entry.Description.str().substr(1);
      entry.Private = true;
      private_files->Add(entry, entry.Description);
    } else if (entry.Description.empty()) {
      g_run.DescriptionsNeeded = true;
    } else {
      files.Add(entry, entry.Description);
    }
    AppendTextLogLine(entry);
  }
  files.Close();
  if (private_files) private_files->Close();
}

}  // namespace tarvik
