// The caller's record: read as the board left it, credited, and written back. Input: one byte
// for the first character of the speed text, the run's uploaded and downloaded kilobytes
// (16 bits each), then the bytes of ExitInfo.BBS.
#include <string>
#include <string_view>

#include "board/caller_record.h"
#include "config/config_steps.h"
#include "fuzz/fuzz_board.h"
#include "run/run_state.h"

using namespace tarvik;

namespace {

constexpr std::size_t kUserNameAt = CallerRecord::kUserNameAt;  // the length byte, then the name
constexpr std::size_t kLoginSecondsAt = CallerRecord::kLoginSecondsAt;

// Everything but the login time, which the upload credit may change, comes back as read.
bool SameApartFromLoginTime(std::string_view a, std::string_view b) {
  return a.substr(0, kLoginSecondsAt) == b.substr(0, kLoginSecondsAt) &&
         a.substr(kLoginSecondsAt + 4) == b.substr(kLoginSecondsAt + 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  std::string baud(1, static_cast<char>(run.in.Byte()));
  int16_t upload_kb = static_cast<int16_t>(run.in.U16());
  int16_t download_kb = static_cast<int16_t>(run.in.U16());
  std::string record(run.in.Rest());
  // An empty settings file: both of its texts come out empty.
  run.board.Write("BiModem.Cfg", std::string(300, '\0'));
  run.board.Write("ExitInfo.BBS", record);
  g_run.BiModemConfigFile = "BiModem.Cfg";
  if (!fuzz::RunGuarded(ReadConfig).returned()) return 0;
  FUZZ_CHECK(record.size() >= CallerRecord::kSize);
  // The name never reaches past its field, whatever its length byte says, and holds nothing
  // that could break the lines it is shown and logged on.
  FUZZ_CHECK(g_run.CallerName.size() <= CallerRecord::kUserNameCapacity);
  FUZZ_CHECK(g_run.CallerName.size() <= static_cast<uint8_t>(record[kUserNameAt]));
  FUZZ_CHECK(g_run.CallerName.str().find_first_of(std::string_view("\r\n\x1a\0", 4)) ==
             std::string::npos);

  g_run.BaudText = baud;
  g_run.UploadKB = upload_kb;
  g_run.DownloadKB = download_kb;
  if (!fuzz::RunGuarded(UpdateUser).returned()) return 0;
  // A longer record goes back at its own length: a board's bytes past the known fields stay.
  std::string written = run.board.Read("ExitInfo.BBS");
  FUZZ_CHECK(written.size() == record.size());
  FUZZ_CHECK(SameApartFromLoginTime(written, record));
  // Without a credit the record is written back byte for byte.
  if (upload_kb <= download_kb) FUZZ_CHECK(written == record);
  return 0;
}
