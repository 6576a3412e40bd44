#include "platform/board_path.h"

#include <errno.h>
#include <limits.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "platform/drive_map.h"
#include "platform/host_path.h"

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

// The working directory and the mapped drives' directories, links followed. A run asks for
// every name of the transfer log: the answer is kept while the working directory and the
// drive settings stay as they were, so each name costs only its own look-up.
const std::vector<std::string>& BoardRoots() {
  static std::string settings;
  static std::vector<std::string> roots;
  char cwd[PATH_MAX];
  std::string now = getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) : std::string();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char* root = std::getenv((std::string("TARVIK_DRIVE_") + letter).c_str());
    now += '\0';
    if (root != nullptr) now += root;
  }
  if (now == settings && !roots.empty()) return roots;
  settings = now;
  roots = {RealPlace(".")};
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (std::optional<std::string> root = DriveRoot(letter)) roots.push_back(RealPlace(*root));
  }
  return roots;
}

}  // namespace

bool OnTheBoard(std::string_view dos_path) {
  if (dos_path.empty() || dos_path[0] == '/' || HasParentComponent(dos_path)) return false;
  ResolvedPath resolved = ResolveDosPath(dos_path);
  if (resolved.drive_unmapped) return false;
  std::string place = RealPlace(resolved.host);
  if (place.empty()) return false;
  for (const std::string& root : BoardRoots()) {
    if (Inside(place, root)) return true;
  }
  return false;
}

}  // namespace tarvik
