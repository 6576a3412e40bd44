// The items of the set-up check and what they learn from one another.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/caller_record.h"
#include "check/check_report.h"
#include "config/bimodem_settings.h"
#include "config/read_tarvik_config.h"

namespace tarvik {

// How a run uses a path: whether it stops before the transfer without it, and whether the
// door writes there.
struct DriveNeed {
  bool before_transfer;
  bool written;
};
inline constexpr DriveNeed kReadFirst{true, false};
inline constexpr DriveNeed kWrittenFirst{true, true};
inline constexpr DriveNeed kReadLater{false, false};
inline constexpr DriveNeed kWrittenLater{false, true};

struct DriveUse {
  char letter;
  std::string what;
  DriveNeed need;
};

// What the items read, for the items after them.
struct BoardView {
  std::optional<TarvikConfig> config;
  std::optional<BiModemSettings> settings;
  std::optional<CallerRecord> caller;
  std::vector<DriveUse> drive_uses;
  // The directories a path list would name for the caller (every area's without a caller).
  std::vector<std::string> download_areas;

  // Notes the drive of a DOS path, if it has one.
  void NoteDrive(std::string_view dos_path, std::string what, DriveNeed need);
};

// "C:\X -> /host/x", or the path and its unmapped drive.
std::string Located(std::string_view dos_path);

// What a DOS path names when that is there but neither a regular file nor a directory ("a
// FIFO", "a terminal", ...), which the door never opens; empty otherwise. Nothing is opened.
std::string NotAFile(std::string_view dos_path);
// The words for it in an item: "a FIFO, not a file".
std::string NotAFileText(const std::string& kind);

// A file `name` in the DOS directory `dir` (which may end in a backslash or be a drive).
std::string InDirectory(std::string_view dir, std::string_view name);

void CheckEnvironment(CheckReport& report);
void CheckConfigFile(CheckReport& report, const std::vector<std::string>& params, BoardView& view);
void CheckTransferSettings(CheckReport& report, BoardView& view);
void CheckCallerRecord(CheckReport& report, BoardView& view);
void CheckDoorInformation(CheckReport& report);
void CheckLimits(CheckReport& report, const BoardView& view);
void CheckAreas(CheckReport& report, BoardView& view);
void CheckWrittenFiles(CheckReport& report, const BoardView& view);
// The directories of the path list: there, readable, and their listings as the counter
// update needs them.
void CheckDownloadAreas(CheckReport& report, const BoardView& view);
void CheckSharedFolders(CheckReport& report, const BoardView& view);
void CheckTransferProgram(CheckReport& report, const BoardView& view);
// tarvik-zmodem named on line 3 (`label`): its settings and the programs it runs.
void CheckZmodemProgram(CheckReport& report, const std::string& label);
void CheckCallerLine(CheckReport& report, const BoardView& view);
void CheckConsole(CheckReport& report);
// Printed first, but made last: by then every use of a drive letter is known.
void CheckDrives(CheckReport& report, const BoardView& view);

}  // namespace tarvik
