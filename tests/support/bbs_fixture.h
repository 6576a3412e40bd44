// Builders of the board's files and a temporary board laid out in DOS form, with its drive C
// mapped to a temporary directory, for step tests and end-to-end runs of the door.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/caller_record.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {

struct CallerSpec {
  uint16_t baud = 2400;
  std::string name = "JOHN DOE";
  std::array<uint8_t, 4> flags{0, 0, 0, 0};
  uint16_t security = 100;
  uint16_t upload_files = 0, download_files = 0, upload_kb = 0, download_kb = 0;
  int16_t today_download_kb = 0;
  int32_t login_seconds = 3600;
  int16_t daily_limit_kb = 500;
};

// 476 bytes, the fields set through CallerRecord. Bytes no field covers hold a recognisable
// pattern, so a test can tell that they come back unchanged.
std::string MakeExitInfo(const CallerSpec& caller);
// The record a file's bytes hold, for reading its fields: the first 476 (fewer leave the rest
// zero).
CallerRecord CallerRecordOf(std::string_view bytes);
// The record's 476 bytes, as a file holds them.
std::string RecordBytes(const CallerRecord& record);

struct AreaSpec {
  std::string name;  // empty: an empty record, which ends the list
  std::string path;
  uint16_t security = 0;
  std::array<uint8_t, 4> flags{0, 0, 0, 0};
};
// 126-byte records, set through AreaRecord.
std::string MakeFilesRa(const std::vector<AreaSpec>& areas);

// The two fields at offsets 121 and 201 as WithBiModemSettings writes them (each text cut to the
// field's 80 bytes), NUL-filled, in a file of `size` bytes.
std::string MakeBiModemCfg(std::string_view upload_dir, std::string_view text_log,
                           std::size_t size = 400);
// 13 lines; line 12 is `minutes`.
std::string MakeDorInfo(std::string_view minutes = "45");
// Lines joined with CR LF, a CR LF after the last.
std::string CrLfLines(const std::vector<std::string>& lines);

// A board in a temporary directory, which is both the working directory of the run and
// drive C. Default layout:
//   C:\Tarvik.Cfg, ExitInfo.BBS, DorInfo1.Def, Files.RA (one area C:\FILES\ at level 10)
//   C:\BIMODEM\BIMODEM.CFG (upload dir C:\UP, text log C:\BIMODEM\BIMODEM.LOG)
//   C:\BIMODEM\BIMODEM.EXE -> the transfer simulator
//   C:\UP\, C:\FILES\, C:\LOGS\SYSTEM.LOG (empty, so the system log exists)
class BbsFixture {
 public:
  BbsFixture();

  TempDir dir;
  CallerSpec caller;
  // The door's program: the built door, or its dynamically linked build that takes LD_PRELOAD.
  std::string door = TarvikBinary();
  // Tarvik.Cfg's eight lines.
  std::vector<std::string> config{
      "COM1",
      "C:\\BIMODEM\\PATHS.LST",
      "C:\\BIMODEM\\BIMODEM.EXE",
      "C:\\BIMODEM\\BIMODEM.CFG",
      "C:\\LOGS\\SYSTEM.LOG",
      "YES",
      "YES",
      "YES",
  };
  std::vector<AreaSpec> areas{{"Files", "C:\\FILES\\", 10, {0, 0, 0, 0}}};

  // Writes Tarvik.Cfg, ExitInfo.BBS and Files.RA from the fields above (the constructor
  // has written the rest). Call after changing the fields.
  void WriteBoardFiles();
  // Writes the simulator's scenario (see tools/transfer-sim) to C:\SCENARIO.TXT.
  void WriteScenario(std::string_view scenario);

  // Runs the door in the board with the given parameters; the board's environment
  // (drive C, scenario, recorded arguments; console as plain lines in the output) is set,
  // `options.env` adds to it or overrides it.
  // `launcher` goes before the door's program on the command line (e.g. a shell that
  // starts it with descriptors closed; the door's program is then its $0).
  ProcessResult RunDoor(const std::vector<std::string>& params = {}, ProcessOptions options = {},
                        const std::vector<std::string>& launcher = {});
  // Starts the door the same way without waiting for it; `options.cwd`, when set, is the
  // node's working directory instead of the board's.
  StartedProcess StartDoor(const std::vector<std::string>& params = {}, ProcessOptions options = {},
                           const std::vector<std::string>& launcher = {});

  // Options for a program that starts the door on this board itself, as the scripted caller
  // does: the board as working directory and drive C, the console on standard output, not a
  // local caller, and tarvik-zmodem's idle time at the menu.
  ProcessOptions CallerOptions(int zmodem_idle_seconds) const;

  // Arguments the simulator recorded on its last run, one per element.
  std::vector<std::string> SimulatorArgs() const;
  // Host path of a file given relative to the board, e.g. "UP/FILES.BBS".
  std::string Host(std::string_view rel) const { return dir / rel; }
};

}  // namespace tarvik::test
