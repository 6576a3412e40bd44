// The lines added to the logs the board keeps in common: the transfer program's text log (at
// offset 201 of its configuration), to which the door and tarvik-zmodem both add lines, and the
// board's system log, to which the door adds one per file transferred. Each writer cleans what
// came from the caller before it goes into a line (see CleanLineText).
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// How a text-log line ends: the door's name BiModem, tarvik-zmodem's itself.
inline constexpr std::string_view kDoorTextLogEnd = "  - BiModem";
inline constexpr std::string_view kZmodemTextLogEnd = " - tarvik-zmodem";

// "dd-nnn-yy hh:mm:ss PATH - WHAT" and the writer's end: `what` is the caller's name in the
// door's lines, what became of the file in tarvik-zmodem's.
std::string TextLogLine(std::string_view date, std::string_view time, std::string_view path,
                        std::string_view what, std::string_view end);

// What the door did with a file, as its system-log line says it.
inline constexpr std::string_view kSystemLogUpload = "Upload [Bimodem] ";
inline constexpr std::string_view kSystemLogDownload = "Download [Bimodem] ";

// "> hh:mm:ss  " and what was done to the file at `path`.
std::string SystemLogLine(std::string_view time, std::string_view done, std::string_view path);

}  // namespace tarvik
