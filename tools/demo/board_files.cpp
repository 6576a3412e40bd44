#include "board_files.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/caller_record.h"
#include "util/le_bytes.h"

namespace tarvik::demo {
namespace {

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
  if (!out) std::fprintf(stderr, "tarvik-demo: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

std::string ExitInfo() {
  CallerRecord rec;
  auto& b = rec.bytes();
  // Bytes the door does not read still carry something, as a board's record would.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i % 61);
  PutU16(b, 0, 9600);
  const std::string name = "ALICE MERCER";
  b[241] = static_cast<uint8_t>(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) b[242 + i] = static_cast<uint8_t>(name[i]);
  b[361] = 1;
  b[362] = b[363] = b[364] = 0;
  PutU16(b, 373, 50);     // security level
  PutU16(b, 377, 12);     // files uploaded
  PutU16(b, 379, 30);     // files downloaded
  PutU16(b, 381, 2400);   // kilobytes uploaded
  PutU16(b, 383, 5100);   // kilobytes downloaded
  PutS16(b, 385, 120);    // kilobytes downloaded today
  PutS32(b, 437, 36000);  // 10:00:00
  PutS16(b, 451, 1000);   // daily download limit
  return std::string(b.begin(), b.end());
}

std::string FilesRa() {
  std::string out;
  for (const Area& a : kAreas) {
    std::string r(126, '\0');
    std::string name = a.name, path = a.path;
    r[0] = static_cast<char>(name.size());
    r.replace(1, name.size(), name);
    r[32] = static_cast<char>(path.size());
    r.replace(33, path.size(), path);
    r[114] = static_cast<char>(a.security & 0xFF);
    r[115] = static_cast<char>(a.security >> 8);
    for (int i = 0; i < 4; ++i) r[116 + i] = static_cast<char>(a.flags[i]);
    out += r;
  }
  return out + std::string(126, '\0');  // an empty record ends the list
}

std::string BiModemCfg() {
  std::string b(512, '\0');
  const std::string up = "C:\\UP\\", log = "C:\\BIMODEM\\BIMODEM.LOG";
  b.replace(121, up.size(), up);
  b.replace(201, log.size(), log);
  return b;
}

std::string Filler(std::size_t size, const std::string& title) {
  std::string out;
  while (out.size() < size) out += title + " ";
  out.resize(size);
  return out;
}

}  // namespace

int GenerateBoard(const std::string& dir) {
  bool ok = WriteFile(dir + "/ExitInfo.BBS", ExitInfo()) &&
            WriteFile(dir + "/Files.RA", FilesRa()) &&
            WriteFile(dir + "/BIMODEM/BIMODEM.CFG", BiModemCfg()) &&
            WriteFile(dir + "/FILES/GAMES/TETRIS.ZIP", Filler(61440, "TETRIS")) &&
            WriteFile(dir + "/FILES/UTILS/LISTER.ZIP", Filler(14848, "LISTER"));
  return ok ? 0 : 1;
}

int ShowCaller(const std::string& exitinfo_path) {
  std::ifstream in(exitinfo_path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::string bytes = s.str();
  if (bytes.size() < CallerRecord::kSize) {
    std::fprintf(stderr, "tarvik-demo: %s is not a caller record\n", exitinfo_path.c_str());
    return 1;
  }
  CallerRecord rec;
  std::copy(bytes.begin(), bytes.begin() + CallerRecord::kSize, rec.bytes().begin());
  int32_t t = rec.LoginSeconds();
  std::printf("  caller            %s\n", rec.UserName().c_str());
  std::printf("  files up/down     %u / %u\n", rec.TotalUploadFiles(), rec.TotalDownloadFiles());
  std::printf("  KB up/down        %u / %u\n", rec.TotalUploadKB(), rec.TotalDownloadKB());
  std::printf("  KB down today     %d of %d\n", rec.TodayDownloadKB(), rec.DailyDownloadLimitKB());
  std::printf("  login time        %02d:%02d:%02d\n", t / 3600, t / 60 % 60, t % 60);
  return 0;
}

}  // namespace tarvik::demo
