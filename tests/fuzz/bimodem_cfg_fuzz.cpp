// The transfer program's binary settings: the upload directory and the text log's path, taken
// from fixed offsets of a file of any length.
#include <string_view>

#include "config/bimodem_settings.h"
#include "fuzz/fuzz_board.h"
#include "run/run_state.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  run.board.Write("BiModem.Cfg", run.in.Rest());
  g_run.BiModemConfigFile = "BiModem.Cfg";
  fuzz::RunGuarded(ReadBiModemSettings);
  // A field ends at its first space or NUL, so neither can be part of a setting.
  for (std::string_view value :
       {std::string_view(g_run.UploadDirectory), std::string_view(g_run.TextLogFile)}) {
    FUZZ_CHECK(value.find_first_of(std::string_view(" \0", 2)) == std::string_view::npos);
  }
  return 0;
}
