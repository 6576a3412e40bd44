// The transfer figures: a file sent each way through tarvik-zmodem, with the real sz and rz
// on the caller's side, against sz sending straight to rz.
#pragma once

#include "bench_board.h"
#include "support/temp_dir.h"
#include "timed_process.h"

namespace tarvik::bench {

struct ZmodemTimes {
  double upload_ms = 0, direct_upload_ms = 0;
  double download_ms = 0, direct_download_ms = 0;
};

class ZmodemLine {
 public:
  // Makes the file to send (bytes of every value, 0xFF included) and offers it for download
  // on the board.
  ZmodemLine(BenchBoard& board, const BenchSizes& sizes);

  // One round on a plain line (a socket pair), or on a telnet line (a loopback connection:
  // the caller's client doubles 0xFF in what it sends and undoes the doubling in what it
  // gets, and the direct transfer crosses the same client and a server that does the same).
  ZmodemTimes Measure(const LocalScreen& screen, bool telnet);

 private:
  double ThroughZmodem(const LocalScreen& screen, bool telnet, bool upload);
  double Direct(bool telnet, bool upload);

  BenchBoard& board_;
  test::TempDir files_;
  std::string source_;
};

}  // namespace tarvik::bench
