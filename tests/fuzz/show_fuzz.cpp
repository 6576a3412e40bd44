// The board-file viewer on any bytes: the first input byte picks the file's name (and so the
// view), the rest are the file. Whatever the bytes, the view is plain printable lines, it names
// a caller record too short for the door as damaged, and it never fails or crashes.
#include <array>
#include <string>
#include <string_view>

#include "board/caller_record.h"
#include "fuzz/fuzz_board.h"
#include "show/show_board_file.h"

using namespace tarvik;

namespace {

constexpr std::array<std::string_view, 9> kNames = {
    "ExitInfo.BBS", "Files.RA",   "BIMODEM.CFG", "T$R$V$K.TMP", "Limits.Ctl",
    "DorInfo1.Def", "Tarvik.Cfg", "FILES.BBS",   "PFiles.BBS",
};

bool PlainLines(std::string_view text) {
  for (char c : text) {
    if (c != '\n' && (c < ' ' || c >= 0x7F)) return false;
  }
  return text.empty() || text.back() == '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  std::string_view name = kNames[run.in.Byte() % kNames.size()];
  std::string_view bytes = run.in.Rest();
  run.board.Write(name, bytes);
  ShowOutcome shown = ShowBoardFile(name);
  FUZZ_CHECK(shown.error.empty());
  FUZZ_CHECK(shown.text.starts_with("== " + std::string(name) + "\n"));
  FUZZ_CHECK(PlainLines(shown.text));
  // A problem is a line of its own, which no byte of the file can forge: they stay in quotes.
  FUZZ_CHECK(shown.damaged == (shown.text.find("\n  PROBLEM: ") != std::string::npos));
  if (name == kNames[0]) {
    bool short_record = bytes.size() < CallerRecord::kSize;
    bool long_name = !short_record && static_cast<uint8_t>(bytes[CallerRecord::kUserNameAt]) >
                                          CallerRecord::kUserNameCapacity;
    FUZZ_CHECK(shown.damaged == (short_record || long_name));
  }
  // The file is left as it was.
  FUZZ_CHECK(run.board.Read(name) == bytes);
  return 0;
}
