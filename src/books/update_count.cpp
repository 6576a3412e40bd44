// UpdateCount: raise the download counters in the listing of each sent file's directory. A
// listing is copied into Files.New with the matching lines changed, and Files.New then takes
// the listing's place in one rename, so the listing is never missing or partial on disk. All
// downloads from one directory are applied in one pass over its listing. The listings are
// copied one after another; each copy's syncs and rename are finished behind the next copy, so
// that the listings' waits on the disk overlap.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/file_names.h"
#include "books/books_steps.h"
#include "books/counter_copy.h"
#include "books/listing.h"
#include "console/console.h"
#include "platform/files/dos_path.h"
#include "platform/files/file.h"
#include "platform/files/replace_behind.h"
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

// A listing is read, and its copy written, in blocks of the listing's size up to the size text
// files use. Larger blocks save a few system calls but cost the door more than those: it is a
// short-lived process, so every page of a block is a fresh page the kernel must fault in.
constexpr std::size_t kSmallestBlock = std::size_t{4} << 10;

std::size_t BlockFor(File& listing) {
  uint64_t size = 0;
  if (DosError err = listing.Size(&size); err != kDosOk) Fail(err);
  return static_cast<std::size_t>(
      std::clamp<uint64_t>(size, kSmallestBlock, kListingBufferSize));
}

// Bytes read from a listing, its unfinished last line kept at the front for the next read. A
// line longer than the block doubles it, until the copy takes the line's start on its own
// (kLongestJudgedLine): a listing line is never cut by a counter update.
class ListingBlock {
 public:
  explicit ListingBlock(std::size_t size)
      : bytes_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}
  // Reads on after what is held; false once the listing has no more bytes.
  bool ReadFrom(File& listing) {
    if (held_ == size_) Grow();
    std::size_t got = 0;
    if (DosError err = listing.Read(bytes_.get() + held_, size_ - held_, &got); err != kDosOk)
      Fail(err);
    held_ += got;
    return got > 0;
  }
  std::string_view held() const { return std::string_view(bytes_.get(), held_); }
  void Drop(std::size_t taken) {
    held_ -= taken;
    std::memmove(bytes_.get(), bytes_.get() + taken, held_);
  }
  std::size_t size() const { return size_; }

 private:
  void Grow() {
    auto larger = std::make_unique_for_overwrite<char[]>(size_ * 2);
    std::memcpy(larger.get(), bytes_.get(), held_);
    bytes_ = std::move(larger);
    size_ *= 2;
  }

  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
  std::size_t held_ = 0;
};

// The copy's writer: short pieces gather in a buffer written a block at a time, a long run of
// unchanged lines goes from the block read straight to the file, not copied on the way.
class ListingWriter final : public CopyOut {
 public:
  ListingWriter(File& file, std::size_t block) : file_(file), block_(block) {
    gathered_.reserve(block);
  }
  void Put(std::string_view piece) override {
    if (piece.size() >= kStraightRun) {
      Flush();
      WriteAll(piece);
      return;
    }
    gathered_.append(piece);
    if (gathered_.size() >= block_) Flush();
  }
  void Flush() {
    WriteAll(gathered_);
    gathered_.clear();
  }

 private:
  // Long enough that writing it alone costs less than copying it: with sparse downloads the
  // block read goes to the file as it is, with dense ones the pieces are gathered.
  static constexpr std::size_t kStraightRun = kListingBufferSize / 2;

  void WriteAll(std::string_view bytes) {
    if (bytes.empty()) return;
    if (DosError err = file_.Write(bytes.data(), bytes.size()); err != kDosOk) Fail(err);
  }

  File& file_;
  std::size_t block_;
  std::string gathered_;
};

// Copies the listing into `fresh` with the counters of `names` raised; the copy comes back
// open, all its bytes written, not yet synced. Whatever follows the end mark (the mark
// included) is carried over unchanged: readers that stop at the mark see what they saw before,
// and nothing is lost.
File CopyRaising(File& listing, const std::string& fresh, const std::vector<std::string>& names) {
  File out;
  if (DosError err = File::Open(fresh, OpenMode::kCreate, &out); err != kDosOk) Fail(err);
  CounterCopy copy(names);
  ListingBlock block(BlockFor(listing));
  ListingWriter writer(out, block.size());
  for (bool more = true; more;) {
    more = block.ReadFrom(listing);
    block.Drop(copy.Take(block.held(), !more, writer));
  }
  writer.Flush();
  return out;
}

// Rewrites the directory's Files.BBS with its downloads' counters raised, the copy's sync and
// rename left to `replacements`. The listing stays locked from its reading through the rename,
// so no other node's lines or counts are lost, and Files.New is only ever touched under it: a
// stray one left by a killed run is simply replaced.
void RaiseCountersIn(const DirectoryDownloads& downloads, ReplacementsBehind& replacements) {
  std::string listing = downloads.directory + std::string(kFilesListing);
  File locked;
  DosError err = File::OpenLocked(listing, OpenMode::kRead, WhenMissing::kFail, &locked);
  // Only a directory without a listing is passed over: a listing that is there but cannot
  // be read must not lose its download silently.
  if (err == kDosFileNotFound || err == kDosPathNotFound) return;
  if (err != kDosOk) Fail(err);
  // Found once: only the listing's lock holder touches Files.New, so what it names cannot
  // change under the copy, and a large directory is searched for it once rather than thrice.
  std::string fresh = ResolvedForReuse(downloads.directory + std::string(kListingCopy));
  File copy;
  try {
    if (DosError del = DeleteFile(fresh); del != kDosOk && del != kDosFileNotFound) Fail(del);
    copy = CopyRaising(locked, fresh, downloads.names);
  } catch (...) {
    // The listing stays as it was; the half-made copy goes, if it can: the run's failure (out
    // of memory too) is the one reported.
    static_cast<void>(DeleteFile(fresh));
    throw;
  }
  // The lock goes with the copy: it is let go once the new listing is in place.
  replacements.Start(std::move(copy), fresh, listing, std::move(locked));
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
  ReplacementsBehind replacements;
  // Once a listing's replacement has failed no further one is begun: the run fails with the
  // first failure, in the order of the downloads.
  for (int i = 0; i < g_run.DownloadCount && !replacements.AnyFailed(); ++i) {
    ConsoleWriteLine("Updating " + SplitPath(g_run.Downloads[i].Path).NameAndExtension());
    // A directory's listing is rewritten once, at its first download, for all of them.
    int group = group_of[static_cast<std::size_t>(i)];
    if (group < 0 || done[static_cast<std::size_t>(group)]) continue;
    done[static_cast<std::size_t>(group)] = true;
    try {
      RaiseCountersIn(groups[static_cast<std::size_t>(group)], replacements);
    } catch (const RunFailure&) {
      // A listing begun before this one that failed is the first failure.
      if (DosError err = replacements.WaitAll(); err != kDosOk) Fail(err);
      throw;
    }
  }
  if (DosError err = replacements.WaitAll(); err != kDosOk) Fail(err);
}

}  // namespace tarvik
