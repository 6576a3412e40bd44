#include "config/read_tarvik_config.h"

#include "config/config_steps.h"
#include "run/console.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "util/run_end.h"
#include "util/strings.h"

namespace tarvik {

namespace {

constexpr std::size_t kPathLine = 79;
constexpr std::size_t kLongLine = 255;

bool ReadSwitch(TextReader& cfg, Text<255>& line_buffer) {
  line_buffer = cfg.ReadLine(kLongLine);
  return SwitchIsOn(line_buffer);
}

}  // namespace

std::string FirstWord(std::string_view line) {
  return WordAt(1, line, SpaceSet());
}

bool SwitchIsOn(std::string_view line) {
  return UpperCase(FirstWord(line)).find("NO") == std::string::npos;
}

std::string ConfigFileName(const std::vector<std::string>& params) {
  return params.empty() ? std::string(kDefaultConfigFile) : params.front();
}

TarvikConfig ReadTarvikConfigLines(TextReader& cfg, Text<255>& line_buffer) {
  TarvikConfig c;
  c.port_name = FirstWord(cfg.ReadLine(kLongLine));
  c.path_list_file = FirstWord(cfg.ReadLine(kPathLine));
  c.bimodem_program = FirstWord(cfg.ReadLine(kPathLine));
  c.bimodem_config_file = FirstWord(cfg.ReadLine(kPathLine));
  c.system_log_file = FirstWord(cfg.ReadLine(kPathLine));
  c.update_counters = ReadSwitch(cfg, line_buffer);
  c.text_log_enabled = ReadSwitch(cfg, line_buffer);
  c.private_uploads = ReadSwitch(cfg, line_buffer);
  return c;
}

void ReadTarvikConfig() {
  ConsoleGotoXY(1, 1);
  ConsoleWrite("Reading Tarvik.Cfg    ");
  g_run.CurrentProcedure = tags::kReadTarvikConfig;
  TextReader cfg;
  if (TextReader::Open(ConfigFileName(g_params), &cfg) != kDosOk) {
    ConsoleWriteLine("Tarvik Configuration File NOT found!");
    EndRun();
  }
  // The speed for the description prompt is overridden only by exactly two parameters.
  g_run.BaudOverride = g_params.size() == 2 ? g_params[1] : std::string();
  TarvikConfig c = ReadTarvikConfigLines(cfg, g_run.LineBuffer);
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
