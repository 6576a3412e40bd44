// The run's one global record: every value that passes from one step to another.
// Each field is set by the step that owns it before any step reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/caller_record.h"
#include "board/transfer_lists.h"
#include "util/text.h"

namespace tarvik {

struct RunState {
  // Configuration (Tarvik.Cfg and the command line).
  Text<255> PortName;
  Text<79> PathListFile;
  Text<79> BiModemProgram;
  Text<79> BiModemConfigFile;
  Text<79> SystemLogFile;
  bool UpdateCounters = false;
  bool TextLogEnabled = false;
  bool PrivateUploads = false;
  Text<255> BaudOverride;

  // The transfer program's settings (BiModem.Cfg).
  Text<79> UploadDirectory;
  Text<79> TextLogFile;
  Text<79> TransferLogFile;

  // The caller.
  CallerRecord Caller;
  Text<255> CallerName;

  // The transfer launch.
  Text<255> BaudText;
  Text<255> MinutesText;
  Text<255> AllowanceText;

  // What was transferred.
  UploadList Uploads{};
  int16_t UploadCount = 0;
  DownloadList Downloads{};
  int16_t DownloadCount = 0;
  int16_t UploadKB = 0;
  int16_t DownloadKB = 0;

  int16_t FileKB = 0;
  bool DescriptionsNeeded = false;

  // The step in progress, for Errors.Dat.
  Text<255> CurrentProcedure;
};

// The one instance for the run. Tests reset it with `g_run = RunState{}`.
extern RunState g_run;

// Command-line parameters after the program name, as the board passed them.
extern std::vector<std::string> g_params;

}  // namespace tarvik
