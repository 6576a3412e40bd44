// Replacing files by fresh copies of them, finished behind the caller. A copy's sync and its
// directory's sync each wait on the disk; the replacements of several files can wait together,
// while the caller goes on preparing the next copy, instead of one after another.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file.h"

namespace tarvik {

class ReplacementsBehind {
 public:
  ReplacementsBehind();
  // Waits for every started replacement: none is left half done when the caller unwinds.
  ~ReplacementsBehind();
  ReplacementsBehind(const ReplacementsBehind&) = delete;
  ReplacementsBehind& operator=(const ReplacementsBehind&) = delete;

  // Starts replacing `to` by `fresh`, an open copy with all its bytes written whose path is
  // `from`: the copy is synced and closed, then renamed over `to` as RenameReplacing does.
  // `held` (a lock kept over the copy) is closed last, once the copy is in place or has been
  // removed. Both names are resolved here, on the caller's thread.
  void Start(File fresh, std::string_view from, std::string_view to, File held);

  // Whether a started replacement has failed by now; does not wait.
  bool AnyFailed() const { return failed_.load(); }

  // Waits for every started replacement and returns the DOS error of the first one, in the
  // order they were started, that failed (kDosOk when none did). A copy that did not take its
  // file's place has been removed.
  [[nodiscard]] DosError WaitAll();

 private:
  struct Job;
  std::vector<std::unique_ptr<Job>> jobs_;
  std::atomic<bool> failed_{false};
};

}  // namespace tarvik
