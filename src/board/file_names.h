// The names of the board's files that more than one program or step opens. Each is looked up
// without regard to letter case, the listing's scratch copy only in its usual forms (see
// platform/files/dos_path.h); a file the door creates gets the name as written here.
#pragma once

#include <array>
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

// Also in the node's working directory, written by the door: the caller's new record before it
// takes the old one's place, and the record of run-time failures.
inline constexpr std::string_view kNewExitInfoFile = "ExitInfo.$$$";
inline constexpr std::string_view kErrorLogFile = "Errors.Dat";

// In a file directory: the listing of its files, the listing of private uploads (in the
// upload directory), and the door's scratch copy of a listing while its download counters
// are raised. tarvik-zmodem files no upload under these names and sends no file of them.
inline constexpr std::string_view kFilesListing = "Files.BBS";
inline constexpr std::string_view kPrivateListing = "PFiles.BBS";
inline constexpr std::string_view kListingCopy = "Files.New";
inline constexpr std::array<std::string_view, 3> kListingFiles = {kFilesListing, kPrivateListing,
                                                                  kListingCopy};

}  // namespace tarvik
