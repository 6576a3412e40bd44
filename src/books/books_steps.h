// Bookkeeping after the transfer: listings, the caller's counts, download counters, the
// system log and the description prompt.
#pragma once

namespace tarvik {

void Uploads();
void Downloads();
void UpdateCount();
void WriteSysLog();
void PromptForDescription();
// A run told to stop asks the caller nothing, but lists the uploads that came undescribed.
void ListUndescribedUploads();

}  // namespace tarvik
