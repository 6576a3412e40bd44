/*
 * Takes the parent of a host path from its text alone, and asks the file system, links followed,
 * whether a directory exists and what a path resolves to.
 */
#include "platform/host/host_path.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace tarvik {

std::string HostParentOf(const std::string& host) {
  std::size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // For "/file" the cut below would leave an empty string.
  if (slash == 0) return "/";
  return host.substr(0, slash);
}

bool HostDirectoryExists(const std::string& host) {
  struct stat st {};
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string RealHostPath(const std::string& host) {
  char buf[PATH_MAX];
  return realpath(host.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

}  // namespace tarvik
