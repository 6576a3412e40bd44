// What a run shows when it stops because a board file it reads first is missing. The set-up
// check quotes the same words, so that an operator finds there the message a run gave.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

inline constexpr std::string_view kNoConfigFileMessage = "Tarvik Configuration File NOT found!";
inline constexpr std::string_view kNoCallerRecordMessage = "ExitInfo.BBS File NOT found!";
inline constexpr std::string_view kNoDoorInformationMessage = "Dorinfo1.Def file NOT found!";
inline constexpr std::string_view kNoAreasMessage = "Cannot locate Files.RA file!";

// For the transfer program's configuration file, named on line 4.
inline std::string NoTransferSettingsMessage(std::string_view path) {
  return std::string(path) + " File NOT found!";
}

}  // namespace tarvik
