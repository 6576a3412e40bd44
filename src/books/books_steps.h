// Bookkeeping after the transfer: listings, the caller's counts, download counters, the
// system log and the description prompt.
#pragma once

namespace tarvik {

void Uploads();
void Downloads();
void UpdateCount();
void WriteSysLog();
void PromptForDescription();
// True when an upload was credited and has no listing line yet.
bool AnyUploadUnlisted();
// Gives each such upload its line, with its description as it stands (empty for one that
// came without), so that no credited file lies where no other caller can find it: for a run
// told to stop, which asks the caller nothing, and at any other end after the uploads.
void ListUnlistedUploads();

}  // namespace tarvik
