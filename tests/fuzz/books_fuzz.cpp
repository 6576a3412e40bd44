// The bookkeeping of a transfer log the caller had a hand in (names and descriptions of the
// uploads are the caller's): whatever the log holds, the listings and logs only gain whole
// lines, and nothing a caller sent can end or cut a line. Input: one byte whose low bit allows
// private uploads, then the transfer log.
#include <string>
#include <string_view>

#include "books/books_steps.h"
#include "fuzz/fuzz_board.h"
#include "run/run_state.h"
#include "translog/transfer_log.h"

using namespace tarvik;

namespace {

// Files the demo's uploads and downloads name, so that logged paths can find them on disk.
constexpr const char* kOnDisk[] = {"UP/STARFALL.ZIP", "UP/NOTES.TXT", "UP/MYTUNE.MOD",
                                   "FILES/GAMES/TETRIS.ZIP", "FILES/UTILS/LISTER.ZIP"};
constexpr std::string_view kOldLog = "> 13:58:02  ALICE MERCER logged on at 9600 baud\r\n";

// The file kept what it had and gained at most `most` lines, each whole and clean.
void CheckGrown(std::string_view before, std::string_view after, std::size_t most) {
  FUZZ_CHECK(after.starts_with(before));
  std::string_view added = after.substr(before.size());
  FUZZ_CHECK(added.empty() || added.ends_with("\r\n"));
  FUZZ_CHECK(added.find_first_of(std::string_view("\x1a\0", 2)) == std::string_view::npos);
  std::size_t line_ends = 0;
  for (std::size_t at = added.find("\r\n"); at != std::string_view::npos;
       at = added.find("\r\n", at + 2)) {
    ++line_ends;
  }
  // No CR or LF but the line ends: every line is one of the door's.
  FUZZ_CHECK(fuzz::DosLines(added).size() == line_ends);
  FUZZ_CHECK(line_ends <= most);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  g_run.PrivateUploads = (run.in.Byte() & 1) != 0;
  for (const char* file : kOnDisk) run.board.Write(file, std::string(3000, 'x'));
  run.board.Write("LOGS/SYSTEM.LOG", kOldLog);
  run.board.Write("BIMODEM/BIMODEM.LOG", kOldLog);
  run.board.Write("T$R$V$K.TMP", run.in.Rest());
  g_run.TransferLogFile = "T$R$V$K.TMP";
  g_run.TextLogFile = "C:\\BIMODEM\\BIMODEM.LOG";
  g_run.TextLogEnabled = true;
  g_run.SystemLogFile = "C:\\LOGS\\SYSTEM.LOG";
  g_run.UploadDirectory = "C:\\UP";
  g_run.CallerName = "ALICE MERCER";
  g_run.BaudText = "9600";
  fuzz::RunGuarded([] {
    OpenLogs();
    ReadLog();
    Uploads();
    Downloads();
    CloseLogs();
    WriteSysLog();
  });
  std::size_t uploads = static_cast<std::size_t>(g_run.UploadCount);
  std::size_t transfers = uploads + static_cast<std::size_t>(g_run.DownloadCount);
  CheckGrown("", run.board.Read("UP/Files.BBS"), uploads);
  CheckGrown("", run.board.Read("UP/PFiles.BBS"), uploads);
  CheckGrown(kOldLog, run.board.Read("BIMODEM/BIMODEM.LOG"), transfers);
  CheckGrown(kOldLog, run.board.Read("LOGS/SYSTEM.LOG"), transfers);
  return 0;
}
