// The benchmark's board: listings of many lines in several download directories, a
// directory of many files, and the transfers each figure books on it. Every run starts from
// the same files: Reset() puts back what a run changed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/bbs_fixture.h"

namespace tarvik::bench {

struct BenchSizes {
  int rounds = 5;
  int listing_lines = 20000;
  int areas = 6;         // download directories with a long listing each
  int max_entries = 60;  // uploads or downloads in the largest figures
  int count_passes = 5;  // passes a round over the downloads-from-one-listing figures
  int big_dir_files = 20000;
  std::size_t flood_bytes = 10u << 20;
  double flood_wall_limit_seconds = 60;
  double idle_seconds = 2;
  int echoes = 200;
  std::size_t transfer_bytes = 200u << 20;  // the file sent each way through tarvik-zmodem

  // Tiny sizes for the smoke run that `make test` makes: every path, no timing worth reading.
  static BenchSizes Smoke();
};

// What the transfer program reports in one figure's run.
struct Transfer {
  int uploads = 0;                                     // each with a description
  std::vector<std::pair<std::string, int>> downloads;  // directory name, files from it
  bool undescribed_upload = false;                     // one upload the door asks about
  bool empty_log = false;  // with no entries: a transfer log of none rather than no log
};

class BenchBoard {
 public:
  explicit BenchBoard(const BenchSizes& sizes);

  // Writes the transfer's scenario under `name` and returns the door's options for it.
  test::ProcessOptions Prepare(const Transfer& t, const std::string& name);
  // The floor's file work for the transfer's bookkeeping (see RunFileWork).
  std::string WorkList(const Transfer& t) const;
  // Names `program` (a host path; empty: the simulator) on the configuration's transfer
  // program line.
  void UseTransferProgram(const std::string& program);
  // Puts back every file a run changes and flushes the disk, so each run starts alike.
  void Reset();
  // Fails when the last run did not end as planned.
  void CheckRunEnded(int exit_code, const std::string& what) const;
  // True when the last run booked every transfer of `t` in the system log.
  bool Booked(const Transfer& t) const;

  const test::BbsFixture& fixture() const { return board_; }
  std::string Host(std::string_view rel) const { return board_.Host(rel); }

 private:
  std::vector<int> DownloadIndexes(int count) const;
  std::string Scenario(const Transfer& t) const;

  BenchSizes sizes_;
  test::BbsFixture board_;
  std::string listing_;  // the pristine listing every directory holds
  std::vector<std::string> listing_dirs_;
};

// Directory names on the board.
inline constexpr const char* kBigDirectory = "BIG";
inline constexpr const char* kSmallDirectory = "SMALL";
std::string AreaDirectory(int n);  // AREA1, AREA2, ...

}  // namespace tarvik::bench
