#include "zmodem/held_parts.h"

#include <algorithm>

#include "platform/host/host_dir.h"

namespace tarvik::zmodem {

namespace {

constexpr const char* kHoldingFolder = "/.tarvik-held";

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

struct Part {
  std::string host;
  uint64_t size = 0;
  int64_t modified_ns = 0;
};

}  // namespace

std::string HoldFolderName(std::string_view caller_name) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string folder;
  for (char c : caller_name) {
    auto b = static_cast<unsigned char>(c);
    folder.push_back(kDigits[b >> 4]);
    folder.push_back(kDigits[b & 15]);
  }
  return folder;
}

HeldParts::HeldParts(std::string upload_host, std::string_view caller_name, HoldLimits limits)
    : root_(std::move(upload_host) + kHoldingFolder), limits_(limits) {
  std::string name = HoldFolderName(caller_name);
  // No upload directory (an unmapped drive): nothing is held anywhere.
  if (!name.empty() && root_ != kHoldingFolder) folder_ = root_ + "/" + name;
}

bool HeldParts::HasParts() const {
  return enabled() && !RegularFilesIn(folder_).empty();
}

std::vector<std::string> HeldParts::Tidy() const {
  std::vector<Part> parts;
  for (const std::string& caller : DirectoriesIn(root_)) {
    std::string dir = root_ + "/" + caller;
    for (const DirFile& f : RegularFilesIn(dir)) {
      parts.push_back({dir + "/" + f.name, f.size, f.modified_ns});
    }
  }
  std::sort(parts.begin(), parts.end(),
            [](const Part& a, const Part& b) { return a.modified_ns < b.modified_ns; });
  auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  int64_t oldest_kept =
      now - std::chrono::duration_cast<std::chrono::nanoseconds>(limits_.age).count();
  uint64_t total = 0;
  for (const Part& p : parts) total += p.size;
  std::vector<std::string> removed;
  for (const Part& p : parts) {
    if (p.modified_ns >= oldest_kept && total <= limits_.total_bytes) break;
    RemoveHostFile(p.host);
    total -= p.size;
    removed.push_back(p.host.substr(root_.size() + 1));
  }
  return removed;
}

bool HeldParts::Lend(const std::string& name, uint64_t size, const std::string& dir) const {
  if (!enabled() || !PlainName(name)) return false;
  std::optional<uint64_t> held = RegularFileSize(folder_ + "/" + name);
  if (!held || *held >= size) return false;
  return MoveWithoutReplacing(folder_ + "/" + name, dir + "/" + name) == MoveResult::kMoved;
}

bool HeldParts::Keep(const std::string& host, const std::string& name) const {
  bool kept =
      enabled() && PlainName(name) && MakePrivateDirectory(root_) && MakePrivateDirectory(folder_);
  if (kept) {
    // The newer part of a name is the one to go on from.
    RemoveHostFile(folder_ + "/" + name);
    kept = MoveWithoutReplacing(host, folder_ + "/" + name) == MoveResult::kMoved;
  }
  if (!kept) {
    RemoveHostFile(host);
    return false;
  }
  TouchHostFile(folder_ + "/" + name);
  // A part beyond what the folder may hold goes at once, the oldest first.
  Tidy();
  return RegularFileSize(folder_ + "/" + name).has_value();
}

}  // namespace tarvik::zmodem
