// The board's file-area definitions, turned into the list of directories the caller may
// download from. Input: the caller's security level (16 bits) and four flag bytes, then the
// bytes of Files.RA.
#include <array>
#include <string>
#include <string_view>

#include "board/area_record.h"
#include "config/config_steps.h"
#include "fuzz/fuzz_board.h"
#include "run/run_state.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  g_run.Caller.SetSecurityLevel(run.in.U16());
  std::array<uint8_t, 4> flags{};
  for (uint8_t& flag : flags) flag = run.in.Byte();
  g_run.Caller.SetUserFlags(flags);
  std::string_view areas = run.in.Rest();
  run.board.Write("Files.RA", areas);
  g_run.PathListFile = "PATHS.LST";
  if (!fuzz::RunGuarded(WritePathList).returned()) return 0;
  std::string list = run.board.Read("PATHS.LST");
  // Whole lines only, and no more of them than there are records.
  std::size_t records = areas.size() / AreaRecord::kSize;
  FUZZ_CHECK(list.empty() || list.ends_with("\r\n"));
  FUZZ_CHECK(list.size() <= records * (AreaRecord::kSize + 2));
  return 0;
}
