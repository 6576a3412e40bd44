// The board's download-ratio rules. Input: the caller's security level, uploaded and
// downloaded file counts (16 bits each), then the bytes of Limits.Ctl.
#include <string>
#include <string_view>

#include "config/config_steps.h"
#include "fuzz/fuzz_board.h"
#include "run/run_state.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  g_run.Caller.SetSecurityLevel(run.in.U16());
  g_run.Caller.SetTotalUploadFiles(run.in.U16());
  g_run.Caller.SetTotalDownloadFiles(run.in.U16());
  run.board.Write("Limits.Ctl", run.in.Rest());
  const std::string allowance = "250";
  std::string result;
  fuzz::RunGuarded([&] { result = ReadLimits(allowance); });
  // The rules only ever keep the allowance or use it up.
  FUZZ_CHECK(result == allowance || result == "10");
  return 0;
}
