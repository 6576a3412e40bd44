#include "zmodem/downloads.h"

#include "platform/dos_path.h"
#include "platform/drive_map.h"
#include "platform/host_dir.h"
#include "translog/transfer_log_record.h"
#include "zmodem/dos_name.h"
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
    if (*size > allowance_left) return Refusal::kOverAllowance;
    *out = {resolved.host, DosPathForHost(resolved.host).value_or(dos), *size};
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
