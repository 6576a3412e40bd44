// The protocols tarvik-zmodem offers a caller, each with the key that chooses it and the
// programs it runs, and which of them a board's settings leave offered: the program and the
// set-up check decide alike. A protocol whose programs are not there is not offered.
#pragma once

#include <string>
#include <vector>

#include "board/zmodem_settings.h"

namespace tarvik {

enum class Protocol { kZmodem, kYmodem, kXmodem, kKermit };

struct ProtocolProgram {
  const char* variable;  // the setting that names it
  std::string path;
};

// 'Z', 'Y', 'X' or 'K'.
char ProtocolKey(Protocol p);
// "ZMODEM", "YMODEM", "XMODEM", "Kermit".
const char* ProtocolName(Protocol p);

// The programs a protocol runs: its receiver and its sender (Kermit's one program does both).
std::vector<ProtocolProgram> ProtocolPrograms(Protocol p, const ZmodemSettings& s);

struct ProtocolOffer {
  std::vector<Protocol> offered;  // in the settings' order
  std::vector<Protocol> missing;  // asked for, but a program is not there to run
};

// A program is there when it is an executable file named by its host path.
ProtocolOffer OfferedProtocols(const ZmodemSettings& s);

}  // namespace tarvik
