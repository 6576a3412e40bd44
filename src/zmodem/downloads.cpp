#include "zmodem/downloads.h"

#include "board/transfer_log_record.h"
#include "platform/dos_path.h"
#include "platform/host_dir.h"
#include "zmodem/dos_name.h"
#include "zmodem/log_path.h"
#include "zmodem/lrzsz_report.h"

namespace tarvik::zmodem {

Refusal FindDownload(std::string_view name, const std::vector<std::string>& directories,
                     uint64_t allowance_left, DownloadChoice* out) {
  if (!IsRequestableName(name)) return Refusal::kNotAllowed;
  for (const std::string& dir : directories) {
    std::string dos = dir + "\\" + std::string(name);
    ResolvedPath resolved = ResolveDosPath(dos);
    if (resolved.drive_unmapped) continue;
    auto size = RegularFileSize(resolved.host);
    if (!size) continue;
    // The door finds the file again only by its 8.3 name; a longer one would go unbooked.
    std::string host_name = resolved.host.substr(resolved.host.find_last_of('/') + 1);
    if (!IsDosName(host_name)) return Refusal::kNotAllowed;
    if (*size > allowance_left) return Refusal::kOverAllowance;
    std::string dir_host = resolved.host.substr(0, resolved.host.find_last_of('/'));
    *out = {resolved.host, LogPathFor(dir, dir_host, DosNameFor(host_name)), *size};
    return Refusal::kNone;
  }
  return Refusal::kNotFound;
}

std::vector<SentFile> SentFiles(const std::vector<DownloadChoice>& chosen,
                                const std::string& report) {
  std::vector<ReportedFile> reported = ParseSendReport(report);
  std::vector<SentFile> sent;
  for (std::size_t i = 0; i < reported.size() && i < chosen.size(); ++i) {
    bool whole = reported[i].finished && !reported[i].skipped;
    sent.push_back({chosen[i].dos_path, whole ? kTransferred : kAborted});
  }
  return sent;
}

}  // namespace tarvik::zmodem
