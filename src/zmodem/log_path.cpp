/*
 * Joins directory and DOS name with a backslash; a configured directory starting with '/' is used
 * as it stands when no drive maps it.
 */
#include "zmodem/log_path.h"

#include "platform/files/drive_map.h"

namespace tarvik::zmodem {

std::string LogPathFor(const std::string& configured_dir, const std::string& dir_host,
                       const std::string& dos_name) {
  if (!configured_dir.empty() && configured_dir.front() == '/') {
    if (auto dos_dir = DosPathForHost(dir_host)) return *dos_dir + "\\" + dos_name;
  }
  return configured_dir + "\\" + dos_name;
}

}  // namespace tarvik::zmodem
