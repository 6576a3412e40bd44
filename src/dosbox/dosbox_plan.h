// What the wrapper hands DOSBox: its configuration, with the board's drives mounted at their
// letters, and the batch file that runs the DOS program and keeps its errorlevel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/dosbox_view.h"

namespace tarvik {

// The drive and directory DOSBox starts the program in.
struct StartDirectory {
  char letter;
  std::string dos_dir;  // "\NODE1", "\" at the drive's root
};

// The emulated COM1: bridged to a loopback port, or the serial device itself.
struct SerialLink {
  uint16_t loopback_port = 0;  // 0: use `device`
  std::string device;          // e.g. ttyS0
};

// The command tail as the door built it: the arguments joined by single spaces, after one.
std::string CommandTail(const std::vector<std::string>& args);

// The session's minutes: the word after /T, when it is a number.
std::optional<int> SessionMinutes(const std::vector<std::string>& args);

// A free drive letter for the wrapper's own files: from Y down, none of `taken`.
std::optional<char> FreeLetter(const std::vector<Mount>& taken);

// DOSBox's configuration: headless, no sound, COM1 as `link`, the mounts, then the batch
// file `batch` (a DOS path) started from the autoexec section.
std::string DosboxConf(const std::vector<Mount>& mounts, const SerialLink& link,
                       std::string_view batch);

// The batch file: to the start directory, the launcher `launcher` (a DOS path with its
// argument file after it), the errorlevel written as a number to `errorlevel_file` (a DOS
// path), then EXIT to end DOSBox.
std::string RunBatch(const StartDirectory& start, std::string_view launcher,
                     std::string_view errorlevel_file);

// The errorlevel the batch file wrote; nothing when it wrote none.
std::optional<uint8_t> ParseErrorlevel(std::string_view text);

}  // namespace tarvik
