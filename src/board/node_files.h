// The files of a node's working directory that the door reads or writes there: the caller's
// record and its scratch copy, the door information, the download ratios, the file areas, the
// door's configuration (when no parameter names another) and the error log. tarvik-zmodem
// files no upload under one of their names where they lie.
#pragma once

#include <array>
#include <string_view>

namespace tarvik {

inline constexpr std::array<std::string_view, 7> kNodeFiles = {
    "ExitInfo.BBS", "ExitInfo.$$$", "DorInfo1.Def", "Limits.Ctl",
    "Files.RA",     "Tarvik.Cfg",   "Errors.Dat",
};

}  // namespace tarvik
