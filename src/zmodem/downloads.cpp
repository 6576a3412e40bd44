#include "zmodem/downloads.h"

#include <algorithm>

#include "board/transfer_log_record.h"
#include "platform/files/board_path.h"
#include "platform/files/dos_path.h"
#include "platform/host/host_dir.h"
#include "zmodem/dos_name.h"
#include "zmodem/log_path.h"
#include "zmodem/lrzsz_report.h"
#include "zmodem/uploads.h"

namespace tarvik::zmodem {

namespace {

std::string HostBaseName(const std::string& host) {
  return host.substr(host.find_last_of('/') + 1);
}

bool IsBoardFile(const std::string& host, const std::string& dos_name,
                 const std::vector<std::string>& board_files) {
  std::vector<std::string> listings = BoardListingNames();
  if (std::find(listings.begin(), listings.end(), dos_name) != listings.end()) return true;
  return std::any_of(board_files.begin(), board_files.end(),
                     [&](const std::string& f) { return SameHostFile(host, f); });
}

}  // namespace

Refusal FindDownload(std::string_view name, const std::vector<std::string>& directories,
                     const std::vector<std::string>& board_files, uint64_t allowance_left,
                     DownloadChoice* out) {
  if (!IsRequestableName(name)) return Refusal::kNotAllowed;
  for (const std::string& dir : directories) {
    std::string dos = dir + "\\" + std::string(name);
    ResolvedPath resolved = ResolveDosPath(dos);
    if (resolved.drive_unmapped) continue;
    auto size = RegularFileSize(resolved.host);
    if (!size) continue;
    // The door finds the file again only by its 8.3 name; a longer one would go unbooked.
    std::string host_name = HostBaseName(resolved.host);
    if (!IsDosName(host_name)) return Refusal::kNotAllowed;
    std::string dir_host = resolved.host.substr(0, resolved.host.find_last_of('/'));
    std::string dos_path = LogPathFor(dir, dir_host, DosNameFor(host_name));
    // A link that leads off the board would give the caller a host file the door then books
    // as one that does not exist.
    if (!OnTheBoard(dos_path) || IsBoardFile(resolved.host, DosNameFor(host_name), board_files)) {
      return Refusal::kNotAllowed;
    }
    if (*size > allowance_left) return Refusal::kOverAllowance;
    *out = {resolved.host, dos_path, *size};
    return Refusal::kNone;
  }
  return Refusal::kNotFound;
}

std::vector<SentFile> SentFiles(const std::vector<DownloadChoice>& chosen,
                                const std::vector<ReportedFile>& reported, bool ended) {
  std::vector<bool> paired(chosen.size(), false);
  std::vector<SentFile> sent;
  for (std::size_t i = 0; i < reported.size(); ++i) {
    const ReportedFile& r = reported[i];
    bool settled = r.finished || r.unopened || i + 1 < reported.size() || ended;
    if (!settled) break;
    // sz names a file it sends by its last component, one it cannot open by the path given.
    std::size_t j = 0;
    while (j < chosen.size() &&
           (paired[j] || r.name != (r.unopened ? chosen[j].host : HostBaseName(chosen[j].host)))) {
      ++j;
    }
    if (j == chosen.size()) continue;
    paired[j] = true;
    bool whole = r.finished && !r.skipped;
    sent.push_back({j, whole ? kTransferred : kAborted, r.unopened});
  }
  return sent;
}

}  // namespace tarvik::zmodem
