#include "board_files.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "board/area_record.h"
#include "board/bimodem_fields.h"
#include "board/caller_record.h"
#include "board/file_names.h"

namespace tarvik::demo {
namespace {

// An area asks for a minimum level and for flag bits. With level 50 and first flag byte 1, the
// caller meets Utilities (20, bit 1), lacks bit 2 for Members Only although 30 is low enough, and
// falls short of 200 for Sysop.
struct Area {
  const char* name;
  const char* path;
  uint16_t security;
  std::array<uint8_t, 4> flags;
};

// Five areas: the caller (level 50, flag bytes 1,0,0,0) may use the first three.
const Area kAreas[] = {
    {"New Uploads", "C:\\UP", 10, {0, 0, 0, 0}},
    {"Games", "C:\\FILES\\GAMES", 10, {0, 0, 0, 0}},
    {"Utilities", "C:\\FILES\\UTILS", 20, {1, 0, 0, 0}},
    {"Members Only", "C:\\FILES\\MEMBERS", 30, {2, 0, 0, 0}},
    {"Sysop", "C:\\FILES\\SYSOP", 200, {0, 0, 0, 0}},
};

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open also fails here, so this one test covers both opening and
  // writing.
  if (!out) std::fprintf(stderr, "tarvik-demo: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

std::string ExitInfo() {
  CallerRecord rec;
  // A reference to the record's own bytes: the fill must come before the setters, which then
  // overwrite their fields.
  auto& b = rec.bytes();
  // Bytes the door does not read still carry something, as a board's record would.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i % 61);
  rec.SetBaudRate(9600);
  rec.SetUserName("ALICE MERCER");
  rec.SetUserFlags({1, 0, 0, 0});
  rec.SetSecurityLevel(50);
  rec.SetTotalUploadFiles(12);
  rec.SetTotalDownloadFiles(30);
  rec.SetTotalUploadKB(2400);
  rec.SetTotalDownloadKB(5100);
  rec.SetTodayDownloadKB(120);
  rec.SetLoginSeconds(36000);  // 10:00:00
  rec.SetDailyDownloadLimitKB(1000);
  return std::string(b.begin(), b.end());
}

std::string FilesRa() {
  std::string out;
  for (const Area& a : kAreas) {
    AreaRecord r;
    r.SetAreaName(a.name);
    r.SetAreaPath(a.path);
    r.SetAreaSecurity(a.security);
    r.SetAreaFlags(a.flags);
    out.append(r.bytes().begin(), r.bytes().end());
  }
  return out + std::string(AreaRecord::kSize, '\0');  // an empty record ends the list
}

// Two settings are filled in and the rest of the 512 bytes stay zero. The upload directory is the
// one the New Uploads area names.
std::string BiModemCfg() {
  std::vector<uint8_t> b(512, 0);
  PutSettingField(b, kUploadDirectoryOffset, "C:\\UP\\");
  PutSettingField(b, kTextLogOffset, "C:\\BIMODEM\\BIMODEM.LOG");
  return std::string(b.begin(), b.end());
}

std::string Filler(std::size_t size, const std::string& title) {
  std::string out;
  while (out.size() < size) out += title + " ";
  // The loop overshoots to a whole repeat, and this cuts it back: size 10 with "LISTER" grows to
  // 14 characters and ends as "LISTER LIS".
  out.resize(size);
  return out;
}

}  // namespace

int GenerateBoard(const std::string& dir) {
  bool ok = WriteFile(dir + "/" + std::string(kExitInfoFile), ExitInfo()) &&
            WriteFile(dir + "/" + std::string(kAreasFile), FilesRa()) &&
            WriteFile(dir + "/BIMODEM/BIMODEM.CFG", BiModemCfg()) &&
            WriteFile(dir + "/FILES/GAMES/TETRIS.ZIP", Filler(61440, "TETRIS")) &&
            WriteFile(dir + "/FILES/UTILS/LISTER.ZIP", Filler(14848, "LISTER"));
  return ok ? 0 : 1;
}

}  // namespace tarvik::demo
