/*
 * Asks for a drive's environment variable anew at each look-up, keeping no table, and names a host
 * file by comparing resolved host paths.
 */
#include "platform/files/drive_map.h"

#include "platform/host/host_path.h"
#include "platform/os/environment.h"

namespace tarvik {

std::string DriveVariable(char letter) {
  return std::string("TARVIK_DRIVE_") + letter;
}

std::optional<std::string> DriveRoot(char letter) {
  std::optional<std::string> root = GetEnv(DriveVariable(letter));
  if (!root || root->empty()) return std::nullopt;
  return root;
}

std::optional<std::string> DosPathForHost(const std::string& host) {
  std::string file = RealHostPath(host);
  if (file.empty()) return std::nullopt;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::optional<std::string> root = DriveRoot(letter);
    if (!root) continue;
    std::string real_root = RealHostPath(*root);
    if (real_root.empty()) continue;
    std::string prefix = real_root == "/" ? "/" : real_root + "/";
    if (file.compare(0, prefix.size(), prefix) != 0) continue;
    std::string dos = std::string(1, letter) + ":\\" + file.substr(prefix.size());
    for (char& c : dos) {
      if (c == '/') c = '\\';
    }
    return dos;
  }
  return std::nullopt;
}

}  // namespace tarvik
