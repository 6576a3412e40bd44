// tarvik-zmodem's own settings, all from the environment, each with a default that suits a
// board where the door runs it; the program and the door's set-up check read them alike:
//   TARVIK_ZMODEM_PORT   the caller's port, COM1 to COM4 (COM1)
//   TARVIK_ZMODEM_PATHS  the path list file (line 2 of Tarvik.Cfg in the working directory)
//   TARVIK_ZMODEM_IDLE   seconds a caller may stay silent at the menu or in a transfer (180)
//   TARVIK_ZMODEM_RZ, TARVIK_ZMODEM_SZ   the receiving and sending programs (/usr/bin/rz,
//                        /usr/bin/sz)
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tarvik {

struct ZmodemSettings {
  int port = 1;
  std::string path_list_file;  // a DOS path; empty: no downloads
  // The board's system log (line 5 of Tarvik.Cfg in the working directory), a file of the
  // board's that is never offered for download; empty when unknown.
  std::string system_log_file;
  std::chrono::seconds idle{180};
  std::string rz = "/usr/bin/rz";
  std::string sz = "/usr/bin/sz";
};

// The settings; each malformed one keeps its default and adds a line to *problems naming
// the variable and what it must be.
ZmodemSettings ReadZmodemSettings(std::vector<std::string>* problems);

}  // namespace tarvik
