// The path a transfer-log record names a file by. The door looks the path up through the DOS
// namespace and cuts each component to 8.3, so it is built from the directory as the board's
// own files name it (a DOS path with a drive, or one relative to the working directory) and
// the file's DOS name; a directory configured as a host path is named through the drive
// mappings instead.
#pragma once

#include <string>

namespace tarvik::zmodem {

std::string LogPathFor(const std::string& configured_dir, const std::string& dir_host,
                       const std::string& dos_name);

}  // namespace tarvik::zmodem
