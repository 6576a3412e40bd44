// The transfer figures: a file sent each way through tarvik-zmodem with each protocol, with
// the real programs on the caller's side (sz and rz, sb and rb, sx and rx, gkermit), against
// the same two programs connected straight to each other.
#pragma once

#include "bench_board.h"
#include "support/temp_dir.h"
#include "timed_process.h"

namespace tarvik::bench {

struct ZmodemTimes {
  double upload_ms = 0, direct_upload_ms = 0;
  double download_ms = 0, direct_download_ms = 0;
};

// A protocol as the caller's side and the board's side run it: the key that offers it and the
// programs with the flags tarvik-zmodem gives its own side.
enum class BenchProtocol { kZmodem, kYmodem, kXmodem, kKermit };

class ZmodemLine {
 public:
  // Makes the file to send (bytes of every value, 0xFF included) and offers it for download
  // on the board.
  ZmodemLine(BenchBoard& board, const BenchSizes& sizes);

  // One round on a plain line (a socket pair), or on a telnet line (a loopback connection:
  // the caller's client doubles 0xFF in what it sends and undoes the doubling in what it
  // gets, and the direct transfer crosses the same client and a server that does the same).
  ZmodemTimes Measure(const LocalScreen& screen, bool telnet, BenchProtocol protocol);

 private:
  double ThroughZmodem(const LocalScreen& screen, bool telnet, bool upload, BenchProtocol p);
  double Direct(bool telnet, bool upload, BenchProtocol p);
  const std::string& Source(BenchProtocol p) const;

  BenchBoard& board_;
  test::TempDir files_;
  // The stop-and-wait protocols are slower by far: they move a smaller file, a whole number
  // of XMODEM's 128-byte blocks, so that none is padded.
  std::string source_, small_source_;
};

}  // namespace tarvik::bench
