// The door information file: only line 12, the caller's minutes left, is taken, as it stands.
#include <string>
#include <string_view>

#include "config/config_steps.h"
#include "fuzz/fuzz_board.h"
#include "run/run_state.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  run.board.Write("DorInfo1.Def", run.in.Rest());
  std::string minutes;
  fuzz::RunGuarded([&] { minutes = ReadDorInfo(); });
  // One line of the file and no more: it goes onto the transfer program's command line.
  FUZZ_CHECK(minutes.size() <= 255);
  FUZZ_CHECK(minutes.find_first_of("\r\n\x1a") == std::string::npos);
  return 0;
}
