#include "platform/files/directory_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tarvik {
namespace {

unsigned char Fold(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}

unsigned char Lower(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

// The name with every letter folded by `fold`: the forms a board's names usually have.
std::string WithLetters(std::string_view name, unsigned char (*fold)(char)) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(fold(c));
  return out;
}

// Asks for the entry by name: whether it is there, and what it is.
bool FindByName(const std::string& dir, const std::string& name, EntryMatch* out) {
  std::string path = dir.empty() ? name : dir + "/" + name;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  *out = EntryMatch{name, true, S_ISLNK(st.st_mode)};
  return true;
}

// Orders names as the namespace compares them: letters folded, other bytes as they are.
bool FoldedLess(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (Fold(a[i]) != Fold(b[i])) return Fold(a[i]) < Fold(b[i]);
  }
  return a.size() < b.size();
}

struct FoldedOrder {
  bool operator()(const std::string& a, std::string_view b) const { return FoldedLess(a, b); }
  bool operator()(std::string_view a, const std::string& b) const { return FoldedLess(a, b); }
};

// Another machine's changes to these reach no change notice here, so their directories are
// read afresh for every look-up.
bool IsSharedOverNetwork(const char* dir) {
  struct statfs fs {};
  if (statfs(dir, &fs) != 0) return true;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x6B414653:  // kAFS
      return true;
    default:
      return false;
  }
}

// One directory's entries, sorted by folded name; names that fold alike keep the order in
// which they were first seen, so the first of them wins as in a plain directory scan.
struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  std::vector<std::string> names;
  bool valid = true;

  void Add(std::string_view name) {
    auto [first, last] = std::equal_range(names.begin(), names.end(), name, FoldedOrder{});
    if (std::find(first, last, name) == last) names.insert(last, std::string(name));
  }
  void Remove(std::string_view name) {
    auto [first, last] = std::equal_range(names.begin(), names.end(), name, FoldedOrder{});
    auto it = std::find(first, last, name);
    if (it != last) names.erase(it);
  }
  std::string Match(std::string_view name) const {
    auto [first, last] = std::equal_range(names.begin(), names.end(), name, FoldedOrder{});
    if (first == last || std::find(first, last, name) != last) return std::string(name);
    return *first;
  }
};

// Bounds on what is kept, so that the door's memory stays small on any board: past them a
// directory is scanned at each look-up, as if nothing were kept.
constexpr std::size_t kMaxDirectories = 256;
constexpr std::size_t kMaxEntries = 100000;
constexpr int kHighDescriptor = 100;
constexpr std::size_t kReadThroughBeforeKeeping = 50000;
constexpr uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                              IN_MOVE_SELF | IN_ONLYDIR;

// Reads `dir` into `out` in the directory's own order; false when it cannot be read.
bool ReadEntries(const char* dir, std::vector<std::string>* out, struct stat* st) {
  DIR* d = opendir(dir);
  if (d == nullptr) return false;
  bool ok = fstat(dirfd(d), st) == 0;
  while (dirent* e = readdir(d)) {
    std::string_view entry = e->d_name;
    if (entry != "." && entry != "..") out->emplace_back(entry);
  }
  closedir(d);
  return ok;
}

void SortFolded(std::vector<std::string>* names) {
  std::stable_sort(names->begin(), names->end(),
                   [](const std::string& a, const std::string& b) { return FoldedLess(a, b); });
}

// A look-up with nothing kept: one pass over the directory.
std::string ScanFor(const char* dir, std::string_view name, std::size_t* entries = nullptr) {
  DIR* d = opendir(dir);
  if (d == nullptr) return std::string(name);
  std::string found;
  bool exact = false;
  std::size_t seen = 0;
  while (dirent* e = readdir(d)) {
    ++seen;
    std::string_view entry = e->d_name;
    if (entry == name) {
      exact = true;
      break;
    }
    if (found.empty() && !FoldedLess(entry, name) && !FoldedLess(name, entry)) found = entry;
  }
  closedir(d);
  if (entries != nullptr) *entries = seen;
  return exact || found.empty() ? std::string(name) : found;
}

class DirectoryCache {
 public:
  std::string Match(const std::string& dir, std::string_view name) {
    std::lock_guard<std::mutex> hold(mutex_);
    const char* path = dir.empty() ? "." : dir.c_str();
    auto kept = fd_ >= 0 ? by_path_.find(dir) : by_path_.end();
    // A directory is only read through until the entries read so far would have paid for
    // keeping it: a watch costs the program's end a wait of milliseconds for the kernel to let
    // go of its notices, while reading a board directory of some dozen entries costs
    // microseconds. (A path that is no directory reads as one without the name.)
    if (read_through_.size() >= 4 * kMaxDirectories) read_through_.clear();
    if (std::size_t& read = read_through_[dir];
        kept == by_path_.end() && read < kReadThroughBeforeKeeping) {
      std::size_t entries = 0;
      std::string match = ScanFor(path, name, &entries);
      read += entries;
      return match;
    }
    struct stat st {};
    if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) return std::string(name);
    if (fd_ >= 0) {
      Drain();
      auto it = by_path_.find(dir);
      if (it != by_path_.end() && it->second->valid && it->second->dev == st.st_dev &&
          it->second->ino == st.st_ino) {
        return it->second->Match(name);
      }
    }
    if (!Open()) return ScanFor(path, name);
    std::shared_ptr<Listing> listing = Watch(path, st);
    if (listing == nullptr) return ScanFor(path, name);
    if (listing->valid) by_path_[dir] = listing;
    return listing->Match(name);
  }

 private:
  bool Open() {
    if (fd_ < 0 && !failed_) {
      fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      failed_ = fd_ < 0;
      // Kept clear of the low numbers a board may name as the caller's line.
      if (int high = fd_ >= 0 ? fcntl(fd_, F_DUPFD_CLOEXEC, kHighDescriptor) : -1; high >= 0) {
        close(fd_);
        fd_ = high;
      }
    }
    return fd_ >= 0;
  }

  void Forget() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    for (auto& [wd, listing] : by_watch_) listing->valid = false;
    by_watch_.clear();
    by_path_.clear();
  }

  // The watch goes on before the directory is read, so that whatever changes while it is
  // being read arrives as a notice afterwards.
  std::shared_ptr<Listing> Watch(const char* path, const struct stat& st) {
    if (by_watch_.size() >= kMaxDirectories || by_path_.size() >= 4 * kMaxDirectories) {
      Forget();
      if (!Open()) return nullptr;
    }
    if (IsSharedOverNetwork(path)) return nullptr;
    int wd = inotify_add_watch(fd_, path, kWatched);
    if (wd < 0) return nullptr;
    auto known = by_watch_.find(wd);
    if (known != by_watch_.end()) {
      const Listing& seen = *known->second;
      if (seen.dev == st.st_dev && seen.ino == st.st_ino) return known->second;  // another path
      known->second->valid = false;
      by_watch_.erase(known);
    }
    auto listing = std::make_shared<Listing>();
    struct stat read {};
    if (!ReadEntries(path, &listing->names, &read)) {
      inotify_rm_watch(fd_, wd);
      return nullptr;
    }
    listing->dev = read.st_dev;
    listing->ino = read.st_ino;
    SortFolded(&listing->names);
    if (listing->names.size() > kMaxEntries) {
      inotify_rm_watch(fd_, wd);
      listing->valid = false;  // serves this look-up only
    } else {
      by_watch_[wd] = listing;
    }
    return listing;
  }

  void Drain() {
    alignas(inotify_event) char buf[16384];
    for (;;) {
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        if (e->mask & IN_Q_OVERFLOW) {
          // Notices were lost: nothing seen so far can be trusted.
          Forget();
          Open();
          return;
        }
        Apply(*e);
      }
    }
  }

  void Apply(const inotify_event& e) {
    auto it = by_watch_.find(e.wd);
    if (it == by_watch_.end()) return;
    Listing& listing = *it->second;
    std::string_view name(e.name, e.len > 0 ? strnlen(e.name, e.len) : 0);
    if (e.mask & (IN_CREATE | IN_MOVED_TO)) {
      listing.Add(name);
    } else if (e.mask & (IN_DELETE | IN_MOVED_FROM)) {
      listing.Remove(name);
    } else if (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
      // The directory is gone from its path: whatever takes its place is read anew.
      listing.valid = false;
      if (!(e.mask & IN_IGNORED)) inotify_rm_watch(fd_, e.wd);
      by_watch_.erase(it);
    }
  }

  std::mutex mutex_;
  int fd_ = -1;
  bool failed_ = false;
  std::unordered_map<int, std::shared_ptr<Listing>> by_watch_;
  std::unordered_map<std::string, std::shared_ptr<Listing>> by_path_;
  // Entries read through so far, per directory not kept.
  std::unordered_map<std::string, std::size_t> read_through_;
};

}  // namespace

EntryMatch MatchDirectoryEntry(const std::string& dir, std::string_view name, LetterCases cases) {
  EntryMatch found;
  if (name.empty()) return found;
  // An entry of exactly that name wins. Else the usual forms of a board's names, all capitals
  // as DOS made them or all small letters, are asked for by name: found that way, a name
  // costs no look at the directory's other entries, which a large directory makes dear.
  std::string exact(name);
  if (FindByName(dir, exact, &found)) return found;
  for (auto fold : {Fold, Lower}) {
    std::string form = WithLetters(name, fold);
    if (form != exact && FindByName(dir, form, &found)) return found;
  }
  if (cases == LetterCases::kUsualForms) {
    found.name = exact;
    return found;
  }
  static DirectoryCache* cache = new DirectoryCache;  // lives to the end, for exit steps too
  found.name = cache->Match(dir, name);
  return found;
}

}  // namespace tarvik
