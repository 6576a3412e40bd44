// Finding what a caller asks to download, and judging what sz sent. A name is looked up
// without regard to letter case in the directories of the path list, in their order; only a
// plain file name is ever looked up, and only a file that leads, links followed, to a place
// on the board is offered, so no request reaches outside the board.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zmodem/lrzsz_report.h"

namespace tarvik::zmodem {

struct DownloadChoice {
  std::string host;
  std::string dos_path;  // for the transfer log
  uint64_t size = 0;
};

enum class Refusal { kNone, kNotAllowed, kNotFound, kOverAllowance };

// `board_files` are host paths of the board's own files (its logs), never offered wherever
// they lie; the listings in a download directory are never offered either.
Refusal FindDownload(std::string_view name, const std::vector<std::string>& directories,
                     const std::vector<std::string>& board_files, uint64_t allowance_left,
                     DownloadChoice* out);

struct SentFile {
  std::size_t choice = 0;  // its place in the chosen list
  char status = ' ';       // ' ' sent, 'A' interrupted or declined by the caller
  bool gone = false;       // it was no longer there to be sent
};

// The chosen files whose outcome the sender's report so far settles, paired with the report by
// name, in the order sz took them. A file is settled once sz has it through, could not open it or
// has gone on to the next, and every file sz named is settled once it has `ended`; files it
// never reached are not in the list.
std::vector<SentFile> SentFiles(const std::vector<DownloadChoice>& chosen,
                                const std::vector<ReportedFile>& reported, bool ended);

}  // namespace tarvik::zmodem
