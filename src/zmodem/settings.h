// tarvik-zmodem's own settings, all from the environment, each with a default that suits a
// board where the door runs it:
//   TARVIK_ZMODEM_PORT   the caller's port, COM1 to COM4 (COM1)
//   TARVIK_ZMODEM_PATHS  the path list file (line 2 of Tarvik.Cfg in the working directory)
//   TARVIK_ZMODEM_IDLE   seconds a caller may stay silent at the menu or in a transfer (180)
//   TARVIK_ZMODEM_RZ, TARVIK_ZMODEM_SZ   the receiving and sending programs (/usr/bin/rz,
//                        /usr/bin/sz)
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tarvik::zmodem {

struct Settings {
  int port = 1;
  std::string path_list_file;  // a DOS path; empty: no downloads
  std::chrono::seconds idle{180};
  std::string rz = "/usr/bin/rz";
  std::string sz = "/usr/bin/sz";
};

// Nothing, with *error set, when a setting is malformed.
std::optional<Settings> ReadSettings(std::string* error);

}  // namespace tarvik::zmodem
