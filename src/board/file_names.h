// The names of the board's files that more than one program or step opens. Each is looked up
// without regard to letter case (see platform/files/dos_path.h); a file the door creates gets
// the name as written here.
#pragma once

#include <string_view>

namespace tarvik {

// In the node's working directory, written by the board before it starts the door: the
// caller's record, the door information file, the download ratio rules and the file areas.
inline constexpr std::string_view kExitInfoFile = "ExitInfo.BBS";
inline constexpr std::string_view kDorInfoFile = "DorInfo1.Def";
inline constexpr std::string_view kLimitsFile = "Limits.Ctl";
inline constexpr std::string_view kAreasFile = "Files.RA";

// The transfer log the door names on the transfer program's command line: the program writes
// it in the working directory, the door reads it and deletes it.
inline constexpr std::string_view kTransferLogFile = "T$R$V$K.TMP";

}  // namespace tarvik
