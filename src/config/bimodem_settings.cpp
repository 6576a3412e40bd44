/*
 * Copies the upload directory and the text log's name into g_run for later steps. Nothing after
 * the failed open guards against an unopened file, so the step relies on EndRun not returning.
 */
#include "config/bimodem_settings.h"

#include "config/stop_messages.h"
#include "console/console.h"
#include "run/run_state.h"
#include "util/record_file.h"
#include "util/run_end.h"

namespace tarvik {

void ReadBiModemSettings() {
  ConsoleGotoXY(1, 1);
  ConsoleWrite("Reading BiModem.Cfg     ");
  RecordFile cfg;
  if (RecordFile::Open(g_run.BiModemConfigFile, 1, OpenMode::kRead, &cfg) != kDosOk) {
    ConsoleWriteLine(NoTransferSettingsMessage(g_run.BiModemConfigFile));
    EndRun();
  }
  BiModemSettings settings = ReadBiModemSettingsFrom(cfg);
  g_run.UploadDirectory = settings.upload_directory;
  g_run.TextLogFile = settings.text_log_file;
  cfg.Close();
}

}  // namespace tarvik
