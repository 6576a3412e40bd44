#include "bench_board.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "board/listing_line.h"
#include "board/log_lines.h"

namespace tarvik::bench {
namespace {

// A line as the door's text files end it.
std::string Line(const std::string& text) {
  return text + "\r\n";
}

constexpr const char* kTextLog = "earlier line\r\n";
constexpr const char* kSystemLog = "+ 13:00:00  JOHN DOE on line\r\n";

std::string FileName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "F%07d.ZIP", n);
  return name;
}

std::string UploadName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "U%07d.ZIP", n);
  return name;
}

// Lines as a board's listing holds them: most with a counter, some as uploads leave them.
std::string MakeListing(int lines) {
  std::string out;
  for (int n = 1; n <= lines; ++n) {
    std::string description = "Description of file number " + std::to_string(n) + " here";
    if (n % 3 == 0) {
      out += Line(ListingLine(FileName(n), description));
    } else {
      out += Line(CountedListingLine(FileName(n), n % 50, description));
    }
  }
  return out;
}

void Touch(const std::string& host, off_t bytes) {
  int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + host);
  bool sized = ftruncate(fd, bytes) == 0;
  close(fd);
  if (!sized) throw std::runtime_error("cannot size " + host);
}

void AppendOp(std::string& work, const std::string& op, const std::string& rel,
              const std::string& payload) {
  work += op + " " + rel + " " + std::to_string(payload.size()) + "\n" + payload;
}

}  // namespace

BenchSizes BenchSizes::Smoke() {
  BenchSizes s;
  s.rounds = 1;
  s.listing_lines = 200;
  s.areas = 2;
  s.max_entries = 4;
  s.count_passes = 2;
  s.big_dir_files = 300;
  s.flood_bytes = 16u << 10;
  s.flood_wall_limit_seconds = 60;
  s.idle_seconds = 0.2;
  s.echoes = 5;
  s.transfer_bytes = 64u << 10;
  return s;
}

std::string AreaDirectory(int n) {
  return "AREA" + std::to_string(n);
}

BenchBoard::BenchBoard(const BenchSizes& sizes)
    : sizes_(sizes), listing_(MakeListing(sizes.listing_lines)) {
  for (int a = 1; a <= sizes_.areas; ++a) listing_dirs_.push_back(AreaDirectory(a));
  listing_dirs_.push_back(kBigDirectory);
  listing_dirs_.push_back(kSmallDirectory);
  for (const std::string& dir : listing_dirs_) {
    std::filesystem::create_directories(board_.dir.path() / dir);
    bool big = dir == kBigDirectory;
    std::vector<int> files;
    if (big) {
      for (int n = 1; n <= sizes_.big_dir_files; ++n) files.push_back(n);
    } else {
      files = DownloadIndexes(sizes_.max_entries);
    }
    for (int n : files) Touch(board_.Host(dir + "/" + FileName(n)), 0);
  }
  // The uploads lie on the board before every run, the one with no transfers too: making
  // them is the transfer program's work, not the door's bookkeeping.
  std::filesystem::create_directories(board_.dir.path() / "UP");
  for (int u = 1; u <= sizes_.max_entries; ++u) Touch(board_.Host("UP/" + UploadName(u)), 1024);
  Touch(board_.Host("UP/NODESC.ZIP"), 1024);
  Reset();
}

// The listed files that downloads take, spread over the listing.
std::vector<int> BenchBoard::DownloadIndexes(int count) const {
  std::vector<int> out;
  int step = sizes_.listing_lines / sizes_.max_entries;
  int stride = sizes_.max_entries / count;
  for (int i = 0; i < count; ++i) out.push_back(i * stride * step + 1);
  return out;
}

std::string BenchBoard::Scenario(const Transfer& t) const {
  std::string s;
  for (int u = 1; u <= t.uploads; ++u) {
    std::string path = "C:\\UP\\" + UploadName(u);
    s +=
        "record|R| |15|4|1991|13|5|9|" + path + "|Uploaded file number " + std::to_string(u) + "\n";
  }
  if (t.undescribed_upload) {
    s += "record|R| |15|4|1991|13|6|0|C:\\UP\\NODESC.ZIP|\n";
  }
  for (const auto& [dir, count] : t.downloads) {
    for (int n : DownloadIndexes(count)) {
      s += "record|S| |15|4|1991|13|7|11|C:\\" + dir + "\\" + FileName(n) + "|\n";
    }
  }
  if (t.empty_log) s += "logbytes|0\n";
  return s + "exit|0\n";
}

test::ProcessOptions BenchBoard::Prepare(const Transfer& t, const std::string& name) {
  board_.dir.Write(name, Scenario(t));
  // The board is drive C and the working directory; the local screen is the terminal on
  // standard output, whatever the bench's own environment says.
  test::ProcessOptions options;
  options.cwd = board_.dir.str();
  options.env = {{"TARVIK_DRIVE_C", board_.dir.str()}, {"TARVIK_SIM_SCENARIO", board_.Host(name)},
                 {"TARVIK_SIM_ARGS", std::nullopt},    {"TARVIK_FOSSIL_COM1", std::nullopt},
                 {"TARVIK_CONSOLE", std::nullopt},     {"LOCAL", std::nullopt}};
  return options;
}

// The least file work the door's bookkeeping can do, done directly: every listing line and
// log line the door adds appended once, and each listing whose counters it raises read once
// and written once (see RunFileWork).
std::string BenchBoard::WorkList(const Transfer& t) const {
  // The lines the door adds, in its own formats, for the transfers of Scenario(t).
  const std::string& caller = board_.caller.name;
  std::string work, listing, text_log, system_log;
  for (int u = 1; u <= t.uploads; ++u) {
    std::string dos = "C:\\UP\\" + UploadName(u);
    listing += Line(ListingLine(UploadName(u), "Uploaded file number " + std::to_string(u)));
    text_log += Line(TextLogLine("15-Apr-91", "13:05:09", dos, caller, kDoorTextLogEnd));
    system_log += Line(SystemLogLine("13:05:09", kSystemLogUpload, dos));
  }
  for (const auto& [dir, count] : t.downloads) {
    for (int n : DownloadIndexes(count)) {
      std::string dos = "C:\\" + dir + "\\" + FileName(n);
      text_log += Line(TextLogLine("15-Apr-91", "13:07:11", dos, caller, kDoorTextLogEnd));
      system_log += Line(SystemLogLine("13:07:11", kSystemLogDownload, dos));
    }
  }
  if (!listing.empty()) AppendOp(work, "append", Host("UP/FILES.BBS"), listing);
  if (!text_log.empty()) AppendOp(work, "append", Host("BIMODEM/BIMODEM.LOG"), text_log);
  for (const auto& [dir, count] : t.downloads) work += "rewrite " + Host(dir) + "\n";
  if (!system_log.empty()) AppendOp(work, "append", Host("LOGS/SYSTEM.LOG"), system_log);
  // The caller's counters change with any transfer, so the door must replace the record and
  // sync it; the run with no transfers leaves it alone, so it is work of the bookkeeping.
  if (t.uploads > 0 || t.undescribed_upload || !t.downloads.empty()) {
    work += "replace " + Host("ExitInfo.BBS") + "\n";
  }
  return work;
}

void BenchBoard::UseTransferProgram(const std::string& program) {
  board_.config[2] = program.empty() ? "C:\\BIMODEM\\BIMODEM.EXE" : program;
  board_.WriteBoardFiles();
}

void BenchBoard::Reset() {
  for (const std::string& dir : listing_dirs_) {
    test::WriteHostFile(board_.Host(dir + "/FILES.BBS"), listing_);
  }
  board_.dir.Write("UP/FILES.BBS", Line(ListingLine("OLD.ZIP", "Old upload")));
  board_.dir.Write("BIMODEM/BIMODEM.LOG", kTextLog);
  board_.dir.Write("LOGS/SYSTEM.LOG", kSystemLog);
  board_.WriteBoardFiles();
  std::error_code ec;
  std::filesystem::remove(board_.Host("UP/PFILES.BBS"), ec);
  int fd = open(board_.dir.str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    syncfs(fd);
    close(fd);
  }
}

bool BenchBoard::Booked(const Transfer& t) const {
  std::size_t expected = 1 + static_cast<std::size_t>(t.uploads) + (t.undescribed_upload ? 1 : 0);
  for (const auto& [dir, count] : t.downloads) expected += static_cast<std::size_t>(count);
  std::string log = board_.dir.Read("LOGS/SYSTEM.LOG");
  return static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n')) == expected;
}

void BenchBoard::CheckRunEnded(int exit_code, const std::string& what) const {
  bool failed = board_.dir.Exists("Errors.Dat");
  if (exit_code == 0 && !failed) return;
  std::string errors = failed ? board_.dir.Read("Errors.Dat") : "";
  throw std::runtime_error(what + " ended with exit code " + std::to_string(exit_code) +
                           (failed ? ", Errors.Dat: " + errors : ""));
}

}  // namespace tarvik::bench
