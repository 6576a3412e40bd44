// UpdateCount: raise the download counters in the listing of each sent file's directory. A
// listing is copied into Files.New with the matching lines changed, and Files.New then takes
// the listing's place in one rename, so the listing is never missing or partial on disk. All
// downloads from one directory are applied in one pass over its listing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "books/books_steps.h"
#include "books/counter_rule.h"
#include "books/listing.h"
#include "console/console.h"
#include "platform/file.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "util/run_end.h"
#include "util/text_file.h"

namespace tarvik {

namespace {

// The downloads from one directory, their listed names in the order of the download list.
struct DirectoryDownloads {
  std::string directory;
  std::vector<std::string> names;
};

// A quick test that rules out nearly every line no name can match, as a long listing has
// few of them: a name that begins a line shares its first `width_` bytes with it, `width_`
// being at most eight and at most the shortest name's length.
class NameHeads {
 public:
  explicit NameHeads(const std::vector<std::string>& names) {
    for (const std::string& n : names) width_ = std::min(width_, n.size());
    for (const std::string& n : names) heads_.push_back(Head(n));
    std::sort(heads_.begin(), heads_.end());
  }
  bool MayBegin(std::string_view line) const {
    return line.size() >= width_ && std::binary_search(heads_.begin(), heads_.end(), Head(line));
  }

 private:
  uint64_t Head(std::string_view s) const {
    uint64_t head = 0;
    std::memcpy(&head, s.data(), width_);
    return head;
  }

  std::size_t width_ = sizeof(uint64_t);
  std::vector<uint64_t> heads_;
};

// The line after every matching name's counter rule, in order, each name tested on the line
// as the rules before it left it: byte for byte what one rewrite per download gives. A line
// that no name matches as it stands is matched by none at all.
bool RaiseForNames(std::string_view line, const std::vector<std::string>& names,
                   const NameHeads& heads, std::string* raised) {
  if (!heads.MayBegin(line)) return false;
  // A plain prefix test: letter case counts, and 'READ' also matches 'README.TXT'.
  auto first = std::find_if(names.begin(), names.end(),
                            [&](const std::string& n) { return line.starts_with(n); });
  if (first == names.end()) return false;
  raised->assign(line);
  for (auto name = first; name != names.end(); ++name) {
    if (!raised->starts_with(*name)) continue;
    *raised = RaiseCounter(*raised);
  }
  return true;
}

// Copies the listing into `fresh` with the counters of `names` raised. Whatever follows the
// end mark (the mark included) is carried over unchanged: readers that stop at the mark see
// what they saw before, and nothing is lost.
void CopyRaising(TextReader& in, const std::string& fresh, const std::vector<std::string>& names) {
  TextWriter out;
  if (int err = TextWriter::Create(fresh, &out); err != kDosOk) Fail(err);
  std::string_view line;
  std::string raised;
  NameHeads heads(names);
  // Long lines are carried whole: a listing line is never cut by a counter update.
  while (in.NextLine(&line)) {
    out.WriteLine(RaiseForNames(line, names, heads, &raised) ? std::string_view(raised) : line);
  }
  out.Write(in.TakeRest());
  out.Sync();
  out.Close();
}

// Rewrites the directory's Files.BBS with its downloads' counters raised. The listing stays locked
// from its reading through the rename, so no other node's lines or counts are lost, and Files.New
// is only ever touched under it: a stray one left by a killed run is simply replaced.
void RaiseCountersIn(const DirectoryDownloads& downloads) {
  std::string listing = downloads.directory + std::string(kFilesListing);
  std::string fresh = downloads.directory + "Files.New";
  File locked;
  int err = File::OpenLocked(listing, OpenMode::kRead, WhenMissing::kFail, &locked);
  // Only a directory without a listing is passed over: a listing that is there but cannot
  // be read must not lose its download silently.
  if (err == kDosFileNotFound || err == kDosPathNotFound) return;
  if (err != kDosOk) Fail(err);
  TextReader in = TextReader::Over(std::move(locked));
  try {
    if (int del = DeleteFile(fresh); del != kDosOk && del != kDosFileNotFound) Fail(del);
    CopyRaising(in, fresh, downloads.names);
    if (int ren = RenameReplacing(fresh, listing); ren != kDosOk) Fail(ren);
  } catch (const RunFailure&) {
    // The listing stays as it was; the half-made copy goes, if it can: the run's failure is
    // the one reported.
    static_cast<void>(DeleteFile(fresh));
    throw;
  }
  // Closing releases the lock, now that the new listing is in place.
  in.Close();
}

// The downloads grouped by directory, in the order each directory first appears; *group_of
// gets each entry's group (-1 for a path outside the board, and for a path that names no
// file, which would match every line of the listing and raise every counter in it).
std::vector<DirectoryDownloads> GroupByDirectory(std::vector<int>* group_of) {
  std::vector<DirectoryDownloads> groups;
  for (int i = 0; i < g_run.DownloadCount; ++i) {
    PathParts parts = SplitPath(g_run.Downloads[i].Path);
    std::string listed = parts.NameAndExtension();
    if (listed.empty() || !g_run.Downloads[i].OnBoard) {
      group_of->push_back(-1);
      continue;
    }
    auto same = std::find_if(groups.begin(), groups.end(), [&](const DirectoryDownloads& g) {
      return g.directory == parts.directory;
    });
    if (same == groups.end()) same = groups.insert(groups.end(), {parts.directory, {}});
    same->names.push_back(listed);
    group_of->push_back(static_cast<int>(same - groups.begin()));
  }
  return groups;
}

}  // namespace

void UpdateCount() {
  g_run.CurrentProcedure = tags::kUpdateCount;
  if (g_run.DownloadCount < 1) return;
  ConsoleWriteLine("Updating Download Counters....");
  std::vector<int> group_of;
  std::vector<DirectoryDownloads> groups = GroupByDirectory(&group_of);
  std::vector<bool> done(groups.size(), false);
  for (int i = 0; i < g_run.DownloadCount; ++i) {
    ConsoleWriteLine("Updating " + SplitPath(g_run.Downloads[i].Path).NameAndExtension());
    // A directory's listing is rewritten once, at its first download, for all of them.
    int group = group_of[static_cast<std::size_t>(i)];
    if (group < 0 || done[static_cast<std::size_t>(group)]) continue;
    done[static_cast<std::size_t>(group)] = true;
    RaiseCountersIn(groups[static_cast<std::size_t>(group)]);
  }
}

}  // namespace tarvik
