// Bookkeeping after the transfer: listings, the caller's counts, download counters, the
// system log and the description prompt.
#pragma once

namespace tarvik {

void Uploads();
void Downloads();
void UpdateCount();
void WriteSysLog();
void PromptForDescription();

}  // namespace tarvik
