/*
 * Builds the byte images of the board's files and lays them out in a temporary directory that the
 * door is then run in. Records are filled through the same setters the program's record classes
 * offer, then turned into strings and written. The constructor writes the whole board from the
 * default fields; a test that changes a field must call WriteBoardFiles again before it starts the
 * door. A run goes through StartDoor, which fills in the environment, and the simulator's recorded
 * arguments are read back afterwards.
 */
#include "support/bbs_fixture.h"

#include <algorithm>
#include <filesystem>

#include "board/area_record.h"
#include "board/bimodem_fields.h"
#include "board/caller_record.h"

namespace tarvik::test {
namespace {

template <std::size_t N>
std::string BytesOf(const std::array<uint8_t, N>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string MakeExitInfo(const CallerSpec& c) {
  CallerRecord r;
  // The pattern goes in before the setters, which would otherwise be overwritten. Byte 0 is 3,
  // byte 36 is 255 and byte 37 wraps to 6.
  for (std::size_t i = 0; i < CallerRecord::kSize; ++i) {
    r.bytes()[i] = static_cast<uint8_t>((i * 7 + 3) & 0xFF);
  }
  r.SetBaudRate(c.baud);
  r.SetUserName(c.name);
  r.SetUserFlags(c.flags);
  r.SetSecurityLevel(c.security);
  r.SetTotalUploadFiles(c.upload_files);
  r.SetTotalDownloadFiles(c.download_files);
  r.SetTotalUploadKB(c.upload_kb);
  r.SetTotalDownloadKB(c.download_kb);
  r.SetTodayDownloadKB(c.today_download_kb);
  r.SetLoginSeconds(c.login_seconds);
  r.SetDailyDownloadLimitKB(c.daily_limit_kb);
  return BytesOf(r.bytes());
}

CallerRecord CallerRecordOf(std::string_view bytes) {
  CallerRecord r;
  // The smaller of the two sizes bounds the copy, so a short file is not read past its end and a
  // long one does not overrun the record.
  std::copy_n(bytes.begin(), std::min(bytes.size(), CallerRecord::kSize), r.bytes().begin());
  return r;
}

std::string RecordBytes(const CallerRecord& record) {
  return BytesOf(record.bytes());
}

std::string MakeFilesRa(const std::vector<AreaSpec>& areas) {
  std::string out;
  for (const AreaSpec& a : areas) {
    AreaRecord r;
    r.SetAreaName(a.name);
    r.SetAreaPath(a.path);
    r.SetAreaSecurity(a.security);
    r.SetAreaFlags(a.flags);
    out += BytesOf(r.bytes());
  }
  return out;
}

std::string MakeBiModemCfg(std::string_view upload_dir, std::string_view text_log,
                           std::size_t size) {
  std::vector<uint8_t> b =
      WithBiModemSettings({}, {std::string(upload_dir.substr(0, kSettingFieldSize)),
                               std::string(text_log.substr(0, kSettingFieldSize))});
  // Growing pads with zeros; a size below what the settings need cuts the fields off.
  b.resize(size);
  return std::string(b.begin(), b.end());
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Name, baud rate and security level repeat the defaults of CallerSpec but are fixed here, so
// changing the caller does not change this file.
std::string MakeDorInfo(std::string_view minutes) {
  return CrLfLines({"THE DEMO BOARD", "SYSOP", "NAME", "COM1", "2400 BAUD,N,8,1", "0", "JOHN",
                    "DOE", "SOMEWHERE", "1", "100", std::string(minutes), "-1"});
}

// The symlink comes after BIMODEM.CFG is written, since no create_directories call here makes that
// folder. UP and FILES get one because nothing is written into them.
BbsFixture::BbsFixture() {
  dir.Write("DorInfo1.Def", MakeDorInfo());
  dir.Write("BIMODEM/BIMODEM.CFG", MakeBiModemCfg("C:\\UP\\", "C:\\BIMODEM\\BIMODEM.LOG"));
  std::filesystem::create_directories(dir.path() / "UP");
  std::filesystem::create_directories(dir.path() / "FILES");
  dir.Write("LOGS/SYSTEM.LOG", "");
  std::filesystem::create_symlink(SimulatorBinary(), dir.path() / "BIMODEM" / "BIMODEM.EXE");
  WriteBoardFiles();
}

void BbsFixture::WriteBoardFiles() {
  dir.Write("Tarvik.Cfg", CrLfLines(config));
  dir.Write("ExitInfo.BBS", MakeExitInfo(caller));
  dir.Write("Files.RA", MakeFilesRa(areas));
}

void BbsFixture::WriteScenario(std::string_view scenario) {
  dir.Write("SCENARIO.TXT", scenario);
}

ProcessOptions BbsFixture::CallerOptions(int zmodem_idle_seconds) const {
  ProcessOptions options;
  options.cwd = dir.str();
  options.env["TARVIK_DRIVE_C"] = dir.str();
  options.env["TARVIK_CONSOLE"] = std::nullopt;
  options.env["LOCAL"] = std::nullopt;
  options.env["TARVIK_ZMODEM_IDLE"] = std::to_string(zmodem_idle_seconds);
  // The caller is not asked for a protocol when one is offered; tests of the others set more.
  options.env["TARVIK_ZMODEM_PROTOCOLS"] = std::string(1, 'Z');
  return options;
}

ProcessResult BbsFixture::RunDoor(const std::vector<std::string>& params, ProcessOptions options,
                                  const std::vector<std::string>& launcher) {
  // Drops any working directory the test set, so StartDoor falls back to the board's.
  options.cwd.clear();
  StartedProcess p = StartDoor(params, options, launcher);
  return FinishProcess(p, options.timeout_seconds);
}

StartedProcess BbsFixture::StartDoor(const std::vector<std::string>& params, ProcessOptions options,
                                     const std::vector<std::string>& launcher) {
  std::vector<std::string> argv = launcher;
  argv.push_back(door);
  argv.insert(argv.end(), params.begin(), params.end());
  if (options.cwd.empty()) options.cwd = dir.str();
  auto set_default = [&](const std::string& name, std::optional<std::string> value) {
    // Tests for the key and not its value: a test that sets a variable to nullopt keeps that
    // choice instead of getting the default.
    if (!options.env.count(name)) options.env[name] = std::move(value);
  };
  set_default("TARVIK_DRIVE_C", dir.str());
  set_default("TARVIK_SIM_SCENARIO", dir / "SCENARIO.TXT");
  set_default("TARVIK_SIM_ARGS", dir / "sim-args.txt");
  // The console goes to standard output as plain lines, which the result captures.
  set_default("TARVIK_CONSOLE", std::nullopt);
  set_default("LOCAL", std::nullopt);
  return StartProcess(argv, options);
}

// Splits at newlines and keeps empty arguments: "a\n\nb\n" gives "a", "" and "b". The final
// newline adds no element, and a last line without one still counts.
std::vector<std::string> BbsFixture::SimulatorArgs() const {
  std::string text = dir.Read("sim-args.txt");
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    args.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return args;
}

}  // namespace tarvik::test
