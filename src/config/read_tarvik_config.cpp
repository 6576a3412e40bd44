#include "config/read_tarvik_config.h"

#include "config/config_steps.h"
#include "run/console.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "util/run_end.h"
#include "util/strings.h"
#include "util/text_file.h"

namespace tarvik {

namespace {

constexpr std::size_t kPathLine = 79;
constexpr std::size_t kLongLine = 255;

std::string ConfigFileName() {
  return g_params.empty() ? "Tarvik.Cfg" : g_params.front();
}

// A switch line goes through the shared scratch line, as the other readers of text do.
bool ReadSwitch(TextReader& cfg) {
  g_run.LineBuffer = cfg.ReadLine(kLongLine);
  return SwitchIsOn(g_run.LineBuffer);
}

}  // namespace

void ReadTarvikConfig() {
  ConsoleGotoXY(1, 1);
  ConsoleWrite("Reading Tarvik.Cfg    ");
  g_run.CurrentProcedure = tags::kReadTarvikConfig;
  TextReader cfg;
  if (TextReader::Open(ConfigFileName(), &cfg) != kDosOk) {
    ConsoleWriteLine("Tarvik Configuration File NOT found!");
    EndRun();
  }
  // The speed for the description prompt is overridden only by exactly two parameters.
  g_run.BaudOverride = g_params.size() == 2 ? g_params[1] : std::string();
  g_run.PortName = FirstWord(cfg.ReadLine(kLongLine));
  g_run.PathListFile = FirstWord(cfg.ReadLine(kPathLine));
  g_run.BiModemProgram = FirstWord(cfg.ReadLine(kPathLine));
  g_run.BiModemConfigFile = FirstWord(cfg.ReadLine(kPathLine));
  g_run.SystemLogFile = FirstWord(cfg.ReadLine(kPathLine));
  g_run.UpdateCounters = ReadSwitch(cfg);
  g_run.TextLogEnabled = ReadSwitch(cfg);
  g_run.PrivateUploads = ReadSwitch(cfg);
  cfg.Close();
}

}  // namespace tarvik
