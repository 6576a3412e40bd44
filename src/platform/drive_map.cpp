/*
 * Compares the host file with each drive's directory after realpath has resolved both, so symbolic
 * links on either side cannot hide a match.
 */
#include "platform/drive_map.h"

#include <limits.h>
#include <stdlib.h>

namespace tarvik {

namespace {

std::optional<std::string> RealPathOf(const char* path) {
  char buf[PATH_MAX];
  if (realpath(path, buf) == nullptr) return std::nullopt;
  return std::string(buf);
}

}  // namespace

std::optional<std::string> DosPathForHost(const std::string& host) {
  auto file = RealPathOf(host.c_str());
  if (!file) return std::nullopt;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char* root = getenv((std::string("TARVIK_DRIVE_") + letter).c_str());
    if (root == nullptr || *root == '\0') continue;
    auto real_root = RealPathOf(root);
    if (!real_root) continue;
    // The closing slash keeps /srv/c from matching /srv/cd/x; the drive's directory itself does
    // not match either.
    std::string prefix = *real_root == "/" ? "/" : *real_root + "/";
    if (file->compare(0, prefix.size(), prefix) != 0) continue;
    // With C at /srv/c, /srv/c/sub/a.txt becomes C:\sub/a.txt here; the loop turns the remaining
    // slash.
    std::string dos = std::string(1, letter) + ":\\" + file->substr(prefix.size());
    for (char& c : dos) {
      if (c == '/') c = '\\';
    }
    return dos;
  }
  return std::nullopt;
}

}  // namespace tarvik
