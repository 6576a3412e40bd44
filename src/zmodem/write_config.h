// tarvik-zmodem --write-config FILE UPLOAD-DIR TEXT-LOG: sets the two fields that the door and
// tarvik-zmodem read from the transfer program's configuration file (the upload directory
// and the text log), so that a board without the DOS transfer program can have that file.
#pragma once

#include <string>
#include <vector>

namespace tarvik::zmodem {

// `args` are the three words after --write-config; the exit code (0, or 104 with the reason
// on standard error).
int WriteConfigFile(const std::vector<std::string>& args);

}  // namespace tarvik::zmodem
