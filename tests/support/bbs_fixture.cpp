#include "support/bbs_fixture.h"

#include <filesystem>

namespace tarvik::test {
namespace {

void PutU16(std::string& b, std::size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

void PutU32(std::string& b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string MakeExitInfo(const CallerSpec& c) {
  std::string b(476, '\0');
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  PutU16(b, 0, c.baud);
  std::size_t len = std::min<std::size_t>(c.name.size(), 35);
  b[241] = static_cast<char>(len);
  b.replace(242, len, c.name.substr(0, len));
  for (int i = 0; i < 4; ++i) b[361 + i] = static_cast<char>(c.flags[i]);
  PutU16(b, 373, c.security);
  PutU16(b, 377, c.upload_files);
  PutU16(b, 379, c.download_files);
  PutU16(b, 381, c.upload_kb);
  PutU16(b, 383, c.download_kb);
  PutU16(b, 385, static_cast<uint16_t>(c.today_download_kb));
  PutU32(b, 437, static_cast<uint32_t>(c.login_seconds));
  PutU16(b, 451, static_cast<uint16_t>(c.daily_limit_kb));
  return b;
}

std::string MakeFilesRa(const std::vector<AreaSpec>& areas) {
  std::string out;
  for (const AreaSpec& a : areas) {
    std::string r(126, '\0');
    std::size_t name_len = std::min<std::size_t>(a.name.size(), 30);
    r[0] = static_cast<char>(name_len);
    r.replace(1, name_len, a.name.substr(0, name_len));
    std::size_t path_len = std::min<std::size_t>(a.path.size(), 80);
    r[32] = static_cast<char>(path_len);
    r.replace(33, path_len, a.path.substr(0, path_len));
    PutU16(r, 114, a.security);
    for (int i = 0; i < 4; ++i) r[116 + i] = static_cast<char>(a.flags[i]);
    out += r;
  }
  return out;
}

std::string MakeBiModemCfg(std::string_view upload_dir, std::string_view text_log,
                           std::size_t size) {
  std::string b(std::max<std::size_t>(size, 281), '\0');
  b.replace(121, std::min<std::size_t>(upload_dir.size(), 80), upload_dir.substr(0, 80));
  b.replace(201, std::min<std::size_t>(text_log.size(), 80), text_log.substr(0, 80));
  b.resize(size);
  return b;
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

std::string MakeDorInfo(std::string_view minutes) {
  return CrLfLines({"THE DEMO BOARD", "SYSOP", "NAME", "COM1", "2400 BAUD,N,8,1", "0", "JOHN",
                    "DOE", "SOMEWHERE", "1", "100", std::string(minutes), "-1"});
}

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
  options.env["TARVIK_ZMODEM_PROTOCOLS"] = "Z";
  return options;
}

ProcessResult BbsFixture::RunDoor(const std::vector<std::string>& params, ProcessOptions options,
                                  const std::vector<std::string>& launcher) {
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
