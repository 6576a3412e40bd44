/*
 * Loads the program's configuration file into g_run, where later steps such as WritePathList find
 * the values.
 */
#include "config/read_tarvik_config.h"

#include "config/config_steps.h"
#include "config/stop_messages.h"
#include "console/console.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "util/run_end.h"

namespace tarvik {

void ReadTarvikConfig() {
  ConsoleGotoXY(1, 1);
  ConsoleWrite("Reading Tarvik.Cfg    ");
  // Set before the file is opened, so that a failure from here on is traced to this step;
  // WritePathList sets no tag and relies on this one.
  g_run.CurrentProcedure = tags::kReadTarvikConfig;
  TextReader cfg;
  // An open error of any kind ends here, under the same not-found message.
  if (TextReader::Open(ConfigFileName(g_params), &cfg) != kDosOk) {
    ConsoleWriteLine(kNoConfigFileMessage);
    EndRun();
  }
  // The speed for the description prompt is overridden only by exactly two parameters.
  g_run.BaudOverride = g_params.size() == 2 ? g_params[1] : std::string();
  TarvikConfig c = ReadTarvikConfigLines(cfg);
  g_run.PortName = c.port_name;
  g_run.PathListFile = c.path_list_file;
  g_run.BiModemProgram = c.bimodem_program;
  g_run.BiModemConfigFile = c.bimodem_config_file;
  g_run.SystemLogFile = c.system_log_file;
  g_run.UpdateCounters = c.update_counters;
  g_run.TextLogEnabled = c.text_log_enabled;
  g_run.PrivateUploads = c.private_uploads;
  cfg.Close();
}

}  // namespace tarvik
