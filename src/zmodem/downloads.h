// Finding what a caller asks to download, and judging what sz sent. A name is looked up
// without regard to letter case in the directories of the path list, in their order; only a
// plain file name is ever looked up, so no request reaches outside those directories.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::zmodem {

struct DownloadChoice {
  std::string host;
  std::string dos_path;  // for the transfer log
  uint64_t size = 0;
};

enum class Refusal { kNone, kNotAllowed, kNotFound, kOverAllowance };

Refusal FindDownload(std::string_view name, const std::vector<std::string>& directories,
                     uint64_t allowance_left, DownloadChoice* out);

struct SentFile {
  std::string dos_path;
  char status = ' ';  // ' ' sent, 'A' interrupted or declined by the caller
};

// One entry per chosen file that sz began, in the order sent; files it never reached are not
// in the list.
std::vector<SentFile> SentFiles(const std::vector<DownloadChoice>& chosen,
                                const std::string& report);

}  // namespace tarvik::zmodem
