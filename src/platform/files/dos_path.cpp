#include "platform/files/dos_path.h"

#include "platform/files/directory_cache.h"
#include "platform/files/drive_map.h"
#include "platform/host/host_path.h"

#include <vector>

namespace tarvik {
namespace {

char FoldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

std::vector<std::string_view> SplitComponents(std::string_view rest) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || IsSeparator(rest[i])) {
      if (i > start) parts.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The entry of `dir` that `name` stands for, as MatchDirectoryEntry finds it in `cases`.
EntryMatch MatchEntry(const std::string& dir, std::string_view name, LetterCases cases) {
  if (name == "." || name == "..") return EntryMatch{std::string(name)};
  return MatchDirectoryEntry(dir, name, cases);
}

// A path rooted without a drive ("\UP") is rooted on the current drive: the mapped drive
// whose directory holds the working directory (the deepest one), else the working directory
// itself. It never reaches the host's own root.
std::string CurrentDriveRoot() {
  std::string cwd = RealHostPath(".");
  std::string best;
  std::size_t best_len = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::optional<std::string> root = DriveRoot(letter);
    if (!root) continue;
    std::string real = RealHostPath(*root);
    if (real.empty() || real.size() < best_len) continue;
    bool inside = cwd == real || real == "/" ||
                  (cwd.size() > real.size() && cwd.compare(0, real.size(), real) == 0 &&
                   cwd[real.size()] == '/');
    if (inside) {
      best = *root;
      best_len = real.size();
    }
  }
  return best;  // empty: the working directory
}

std::string Join(const std::string& base, std::string_view name) {
  if (base.empty()) return std::string(name);
  if (base.back() == '/') return base + std::string(name);
  return base + "/" + std::string(name);
}

}  // namespace

std::string ResolvedForReuse(std::string_view dos_path) {
  ResolvedPath resolved = ResolveDosPath(dos_path, LetterCases::kUsualForms);
  if (resolved.drive_unmapped || resolved.host.empty() || resolved.host[0] != '/') {
    return std::string(dos_path);
  }
  return resolved.host;
}

bool DosNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

ResolvedPath ResolveDosPath(std::string_view dos_path, LetterCases leaf_cases) {
  ResolvedPath out;
  if (!dos_path.empty() && dos_path[0] == '/') {
    out.host = std::string(dos_path);
    return out;
  }
  std::string base;  // empty: the working directory
  std::string_view rest = dos_path;
  bool has_drive = rest.size() >= 2 && rest[1] == ':' &&
                   ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'));
  bool rooted = !has_drive && rest.starts_with('\\');
  if (has_drive) {
    std::optional<std::string> root = DriveRoot(FoldAscii(rest[0]));
    if (!root) {
      out.drive_unmapped = true;
      return out;
    }
    base = *root;
    rest.remove_prefix(2);
  } else if (rooted) {
    base = CurrentDriveRoot();
  }
  // A path on a drive, or rooted on the current one, stays inside that drive's directory: a
  // ".." at its root stays at the root, so no name from a board's or a transfer's file can
  // reach the host's files outside the mapped drive.
  bool confined = has_drive || rooted;
  std::vector<std::string> reached{base};  // the directories walked through, base first
  std::vector<std::string_view> parts = SplitComponents(rest);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    out.leaf_seen_plain = false;
    if (confined && (part == "." || part == "..")) {
      if (part == ".." && reached.size() > 1) reached.pop_back();
    } else {
      LetterCases cases = i + 1 == parts.size() ? leaf_cases : LetterCases::kAny;
      EntryMatch entry = MatchEntry(reached.back(), part, cases);
      out.leaf_seen_plain = entry.seen && !entry.is_link;
      reached.push_back(Join(reached.back(), entry.name));
    }
  }
  const std::string& host = reached.back();
  out.host = host.empty() ? "." : host;
  return out;
}

}  // namespace tarvik
