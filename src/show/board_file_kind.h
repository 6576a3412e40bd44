// Which of the board's files a path names, told by its last component in any letter case, as
// the door finds its files.
#pragma once

#include <optional>
#include <string_view>

namespace tarvik {

enum class BoardFileKind {
  kCallerRecord,      // ExitInfo.BBS
  kAreas,             // Files.RA
  kTransferSettings,  // the transfer program's configuration: any .CFG but Tarvik.Cfg
  kTransferLog,       // T$R$V$K.TMP
  kLimits,            // Limits.Ctl
  kDoorInformation,   // DorInfo1.Def
  kTarvikConfig,      // Tarvik.Cfg
  kListing,           // Files.BBS
  kPrivateListing,    // PFiles.BBS
};

std::optional<BoardFileKind> KindOfBoardFile(std::string_view path);

// The names known, for the message about a name that is not among them.
inline constexpr std::string_view kKnownBoardFiles =
    "ExitInfo.BBS, Files.RA, the transfer program's .CFG (BiModem.Cfg or any other but "
    "Tarvik.Cfg), T$R$V$K.TMP, Limits.Ctl, DorInfo1.Def, Tarvik.Cfg, Files.BBS, PFiles.BBS";

}  // namespace tarvik
