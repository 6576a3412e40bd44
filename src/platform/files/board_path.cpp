#include "platform/files/board_path.h"

#include <errno.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files/dos_path.h"
#include "platform/files/drive_map.h"
#include "platform/host/host_path.h"

namespace tarvik {
namespace {

bool HasParentComponent(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      if (path.substr(start, i - start) == "..") return true;
      start = i + 1;
    }
  }
  return false;
}

// The host path with every symbolic link followed; the part that does not exist yet is kept
// as written. Empty when it cannot be made out.
std::string RealPlace(std::string host) {
  if (host.empty() || host[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return {};
    host = std::string(cwd) + "/" + host;
  }
  std::string missing;
  for (;;) {
    std::string real = RealHostPath(host);
    if (!real.empty()) return real + missing;
    if (errno != ENOENT && errno != ENOTDIR) return {};
    std::size_t slash = host.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return {};
    missing = host.substr(slash) + missing;
    host.resize(slash);
  }
}

bool Inside(const std::string& place, const std::string& root) {
  if (root.empty()) return false;
  if (root == "/" || place == root) return true;
  return place.size() > root.size() && place.compare(0, root.size(), root) == 0 &&
         place[root.size()] == '/';
}

}  // namespace

BoardPlaces::BoardPlaces() : roots_{RealPlace(".")} {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (std::optional<std::string> root = DriveRoot(letter)) roots_.push_back(RealPlace(*root));
  }
}

// A name that is no link (or not there yet) lies where its directory, links followed, puts
// it; anything else is followed whole. The resolution may already have seen the name.
std::string BoardPlaces::RealPlaceOf(const ResolvedPath& resolved) const {
  const std::string& host = resolved.host;
  std::size_t slash = host.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return RealPlace(host);
  std::string leaf = host.substr(slash + 1);
  if (leaf.empty() || leaf == "." || leaf == "..") return RealPlace(host);
  struct stat st {};
  if (!resolved.leaf_seen_plain &&
      (lstat(host.c_str(), &st) == 0 ? S_ISLNK(st.st_mode) : errno != ENOENT)) {
    return RealPlace(host);
  }
  std::string dir = host.substr(0, slash);
  auto known = real_dirs_.find(dir);
  if (known == real_dirs_.end()) known = real_dirs_.emplace(dir, RealPlace(dir)).first;
  if (known->second.empty()) return {};
  return (known->second == "/" ? "" : known->second) + "/" + leaf;
}

std::string BoardPlaces::HostPathOnBoard(std::string_view dos_path) const {
  if (dos_path.empty() || dos_path[0] == '/' || HasParentComponent(dos_path)) return {};
  ResolvedPath resolved = ResolveDosPath(dos_path);
  if (resolved.drive_unmapped) return {};
  std::string place = RealPlaceOf(resolved);
  if (place.empty()) return {};
  for (const std::string& root : roots_) {
    if (Inside(place, root)) return resolved.host;
  }
  return {};
}

bool OnTheBoard(std::string_view dos_path) {
  return !BoardPlaces().HostPathOnBoard(dos_path).empty();
}

}  // namespace tarvik
