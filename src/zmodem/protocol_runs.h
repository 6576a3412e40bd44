// How each protocol's programs are run for a batch and what their reports say: the one place
// where the protocols differ for a session, which otherwise treats every file alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/zmodem_protocols.h"
#include "zmodem/lrzsz_report.h"
#include "zmodem/settings.h"

namespace tarvik::zmodem {

struct ProgramRun {
  std::string program;
  std::vector<std::string> args;
};

// The receiver for an upload into the current directory. `resume`: ZMODEM's receiver may go
// on from a part it finds there when the sender asks for it (rz refuses to in its most
// restricted mode). `xmodem_name` is the name the caller typed, which XMODEM does not carry.
ProgramRun ReceiverRun(Protocol p, const Settings& s, bool resume, const std::string& xmodem_name);

// The sender for a download of the host files `hosts` (XMODEM: the first only).
ProgramRun SenderRun(Protocol p, const Settings& s, const std::vector<std::string>& hosts);

// The files a receiver's or sender's report names, as lrzsz's parsers give them.
std::vector<ReportedFile> ParseReceived(Protocol p, std::string_view report);
std::vector<ReportedFile> ParseSent(Protocol p, std::string_view report);

// Kermit's report is its debug log, every packet in it: only a few of its lines are read.
bool KeepsReportLine(Protocol p, std::string_view line);

}  // namespace tarvik::zmodem
