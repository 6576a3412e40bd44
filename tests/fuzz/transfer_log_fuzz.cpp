// The transfer program's binary log, read into the upload and download lists with the text
// log open for appending, then closed and deleted as a run does.
#include <string>
#include <string_view>

#include "fuzz/fuzz_board.h"
#include "run/run_state.h"
#include "translog/log_entry.h"
#include "translog/transfer_log.h"

using namespace tarvik;

namespace {

void CheckPath(std::string_view path) {
  FUZZ_CHECK(!path.empty());
  for (char c : path) FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  run.board.Write("T$R$V$K.TMP", run.in.Rest());
  g_run.TransferLogFile = "T$R$V$K.TMP";
  g_run.TextLogFile = "BIMODEM.LOG";
  g_run.TextLogEnabled = true;
  fuzz::RunGuarded([] {
    OpenLogs();
    ReadLog();
    CloseLogs();
  });
  FUZZ_CHECK(g_run.UploadCount >= 0 && g_run.UploadCount <= kMaxListEntries);
  FUZZ_CHECK(g_run.DownloadCount >= 0 && g_run.DownloadCount <= kMaxListEntries);
  for (int i = 0; i < g_run.UploadCount; ++i) {
    const UploadEntry& e = g_run.Uploads[i];
    CheckPath(e.Path);
    FUZZ_CHECK(e.Description.size() <= kMaxDescription);
    FUZZ_CHECK(e.Date.size() == 9 && e.Time.size() == 8);
  }
  for (int i = 0; i < g_run.DownloadCount; ++i) CheckPath(g_run.Downloads[i].Path);
  return 0;
}
