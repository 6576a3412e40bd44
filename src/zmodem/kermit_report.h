// What gkermit tells about each file in its debug log (-d), sent to its standard error: the
// only account it gives of which files went through.
//   sending:   "sfile filnam [PATH] ...", "seof []" once the file is out, and the receiver's
//              "input[Y]" after it once the receiver has it whole ("seof [D]": discarded);
//   receiving: "rcvfil filename [NAME]", then "zcloso(NAME) cx = 0 ..." once it is whole
//              (cx other than 0: the sender cancelled it, and gkermit removed it).
// The log also holds every packet; only these lines matter, and they are kept as they come
// so that a long transfer is not read through again at every look.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zmodem/lrzsz_report.h"

namespace tarvik::zmodem {

// True for a line of the log that the parsers below read.
bool IsKermitReportLine(std::string_view line);

// Files as lrzsz's parsers give them (names as sent, without a path; nothing counted).
std::vector<ReportedFile> ParseKermitReceiveReport(std::string_view report);
std::vector<ReportedFile> ParseKermitSendReport(std::string_view report);

}  // namespace tarvik::zmodem
