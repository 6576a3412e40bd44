// The transfer program's settings, then the caller's record as the board left it.
#include "board/file_names.h"
#include "config/bimodem_settings.h"
#include "config/board_files.h"
#include "config/config_steps.h"
#include "config/stop_messages.h"
#include "console/console.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "util/record_file.h"
#include "util/run_end.h"
#include "util/strings.h"

namespace tarvik {

namespace {

void ReadCallerRecord() {
  ConsoleGotoXY(1, 1);
  ConsoleWrite("Reading ExitInfo.BBS    ");
  RecordFile exit_info;
  if (RecordFile::Open(kExitInfoFile, CallerRecord::kSize, OpenMode::kRead, &exit_info) != kDosOk) {
    ConsoleWriteLine(kNoCallerRecordMessage);
    EndRun();
  }
  // A record shorter than its size is a short-read failure: a half record must never be
  // written back to the board as if it were whole.
  exit_info.Read(g_run.Caller.bytes());
  g_run.Caller.tail() = exit_info.ReadRest();
  exit_info.Close();
  // The name is the caller's to choose: it is shown and logged without line breaks or end
  // marks (the record keeps it as it is).
  g_run.CallerName = CleanLineText(g_run.Caller.UserName());
}

}  // namespace

void ReadConfig() {
  g_run.CurrentProcedure = tags::kReadConfig;
  ReadBiModemSettings();
  ReadCallerRecord();
}

}  // namespace tarvik
