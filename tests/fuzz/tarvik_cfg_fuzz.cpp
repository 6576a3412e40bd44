// The operator's configuration file: eight lines of which the first words and switches are
// used, whatever else the lines hold.
#include <string_view>

#include "config/config_steps.h"
#include "fuzz/fuzz_board.h"
#include "run/run_state.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  run.board.Write("Tarvik.Cfg", run.in.Rest());
  fuzz::RunGuarded(ReadTarvikConfig);
  // A value is one word: a remark after it never reaches a path or the port.
  for (std::string_view value :
       {std::string_view(g_run.PortName), std::string_view(g_run.PathListFile),
        std::string_view(g_run.BiModemProgram), std::string_view(g_run.BiModemConfigFile),
        std::string_view(g_run.SystemLogFile)}) {
    FUZZ_CHECK(value.find(' ') == std::string_view::npos);
    FUZZ_CHECK(value.find_first_of("\r\x1a") == std::string_view::npos);
  }
  return 0;
}
