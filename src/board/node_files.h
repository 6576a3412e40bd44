// The files of a node's working directory that the door reads or writes there: the caller's
// record and its new copy, the door information, the download ratios, the file areas, the
// door's configuration (when no parameter names another) and the error log. tarvik-zmodem
// files no upload under one of their names where they lie.
#pragma once

#include <array>
#include <string_view>

#include "board/file_names.h"
#include "board/tarvik_config_line.h"

namespace tarvik {

inline constexpr std::array<std::string_view, 7> kNodeFiles = {
    kExitInfoFile, kNewExitInfoFile,   kDorInfoFile,  kLimitsFile,
    kAreasFile,    kDefaultConfigFile, kErrorLogFile,
};

}  // namespace tarvik
