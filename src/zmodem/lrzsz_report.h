// What rz and sz tell about each file on their standard error when run with -vv: the only
// account of which files went through, since neither keeps a log of its own.
//   rz: "Receiving: NAME", then "Bytes received: N/ TOTAL ..." as the file grows.
//   sz: "Sending: NAME", "Bytes Sent: N/ TOTAL ..." as it goes and "Bytes Sent: N   BPS..."
//       once the receiver has the whole file; "sz: skipped: PATH" when the receiver declined,
//       "sz: cannot open PATH: ..." when a file is gone before it is sent.
//   Both add "BPS:RATE" and, while a file goes, "ETA mm:ss" to a count.
//   rz skips a name it already has in the batch: "file exists, skipped: NAME".
//   The same programs speak YMODEM (rb, sb) with the same report; XMODEM's rx says
//   "rx: ready to receive NAME" and sx "Sending NAME, N blocks: ...", each counting alone.
//   A size the sender never gave is reported as 2000000000, one of a pipe as 0: neither is a
//   total, and the time left computed from it means nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::zmodem {

struct ReportedFile {
  std::string name;
  std::optional<uint64_t> total;  // the size the sender announced
  uint64_t done = 0;              // bytes through so far
  bool counted = true;            // false: the program does not report a count
  bool finished = false;          // the program counted the file as complete
  bool skipped = false;
  bool unopened = false;  // sz could not open it (name is then the path as given)
  uint64_t bytes_per_second = 0;
  std::string time_left;  // "mm:ss"; empty when not told
};

std::vector<ReportedFile> ParseReceiveReport(std::string_view report);
std::vector<ReportedFile> ParseSendReport(std::string_view report);

}  // namespace tarvik::zmodem
