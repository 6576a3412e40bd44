// tarvik-zmodem's own settings, all from the environment, each with a default that suits a
// board where the door runs it; the program and the door's set-up check read them alike:
//   TARVIK_ZMODEM_PORT   the caller's port, COM1 to COM4 (COM1)
//   TARVIK_ZMODEM_PATHS  the path list file (line 2 of Tarvik.Cfg in the working directory)
//   TARVIK_ZMODEM_IDLE   seconds a caller may stay silent at the menu or in a transfer (180)
//   TARVIK_ZMODEM_RZ, TARVIK_ZMODEM_SZ   the ZMODEM receiving and sending programs (/usr/bin/rz,
//                        /usr/bin/sz); TARVIK_ZMODEM_RB, _SB (YMODEM), _RX, _SX (XMODEM) and
//                        TARVIK_ZMODEM_KERMIT (/usr/bin/gkermit) likewise
//   TARVIK_ZMODEM_PROTOCOLS   the protocols offered, their letters in order (ZYXK)
//   TARVIK_ZMODEM_HOLD_DAYS   days a cut-off upload is kept for its caller to resume (7)
//   TARVIK_ZMODEM_HOLD_MB     megabytes all callers' kept parts may take together (100)
#pragma once

#include <chrono>
#include <cstdint>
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
  std::string rb = "/usr/bin/rb";
  std::string sb = "/usr/bin/sb";
  std::string rx = "/usr/bin/rx";
  std::string sx = "/usr/bin/sx";
  std::string kermit = "/usr/bin/gkermit";
  std::string protocols = "ZYXK";  // upper case, each letter once
  int hold_days = 7;
  uint64_t hold_bytes = 100ull * 1000 * 1000;
};

// The settings; each malformed one keeps its default and adds a line to *problems naming
// the variable and what it must be.
ZmodemSettings ReadZmodemSettings(std::vector<std::string>* problems);

}  // namespace tarvik
