#include "zmodem/uploads.h"

#include <algorithm>

#include "board/transfer_log_record.h"
#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/host_dir.h"
#include "zmodem/dos_name.h"
#include "zmodem/log_path.h"
#include "zmodem/lrzsz_report.h"

namespace tarvik::zmodem {

namespace {

constexpr int kMostAlternatives = 99;

bool Judged(const ReportedFile* reported, uint64_t size, bool whole_run) {
  if (whole_run) return true;
  if (reported == nullptr) return false;
  return reported->finished || (reported->total && size == *reported->total);
}

// The name the file gets in the upload directory; nothing when it is a duplicate.
std::optional<std::string> FreeName(const std::string& wanted, const UploadDirectory& dir,
                                    const std::vector<std::string>& stored) {
  auto taken = [&](const std::string& name) {
    bool reserved = std::find(dir.reserved.begin(), dir.reserved.end(), name) != dir.reserved.end();
    return reserved || LookupFile(dir.dos + "\\" + name).has_value();
  };
  if (!taken(wanted)) return wanted;
  // A file of the board's own, or one this session filed, is no duplicate of this one.
  std::string existing = ResolveDosPath(dir.dos + "\\" + wanted).host;
  bool ours = std::find(stored.begin(), stored.end(), existing) != stored.end();
  bool board_file =
      std::find(dir.reserved.begin(), dir.reserved.end(), wanted) != dir.reserved.end();
  if (!ours && !board_file) return std::nullopt;
  for (int n = 1; n <= kMostAlternatives; ++n) {
    std::string alternative = NumberedDosName(wanted, n);
    if (!taken(alternative)) return alternative;
  }
  return std::nullopt;
}

}  // namespace

std::vector<ReceivedFile> ReceivedFiles(const std::string& scratch, const RelayEnd& end) {
  std::vector<ReportedFile> reported = ParseReceiveReport(end.report);
  // rz's account of a file; a file it did not name comes after those it did.
  auto report_for = [&](const std::string& name) {
    return std::find_if(reported.begin(), reported.end(),
                        [&](const ReportedFile& r) { return r.name == name; });
  };
  std::vector<HostEntry> entries = RegularFilesIn(scratch);
  std::sort(entries.begin(), entries.end(), [&](const HostEntry& a, const HostEntry& b) {
    return std::make_pair(report_for(a.name), a.modified_ns) <
           std::make_pair(report_for(b.name), b.modified_ns);
  });
  bool whole_run = end.exited && end.exit_code == 0 && !end.line_lost && !end.stopped;
  std::vector<ReceivedFile> files;
  for (const HostEntry& e : entries) {
    auto it = report_for(e.name);
    const ReportedFile* r = it == reported.end() ? nullptr : &*it;
    files.push_back({scratch + "/" + e.name, e.name, Judged(r, e.size, whole_run)});
  }
  return files;
}

std::vector<std::string> BoardListingNames() {
  // The listing of public and of private uploads, and the door's new copy of a listing.
  return {"FILES.BBS", "PFILES.BBS", "FILES.NEW"};
}

FiledFile FileUpload(const ReceivedFile& file, const UploadDirectory& dir,
                     std::vector<std::string>* stored) {
  std::string wanted = DosNameFor(file.name);
  FiledFile filed{LogPathFor(dir.dos, dir.host, wanted), kAborted};
  if (!file.complete) {
    RemoveHostFile(file.host);
    return filed;
  }
  std::optional<std::string> name = FreeName(wanted, dir, *stored);
  if (!name) {
    RemoveHostFile(file.host);
    filed.status = kDuplicate;
    return filed;
  }
  // rz gives a file the mode its sender names, set-user-ID and world-writable bits included.
  SetCreatedFileMode(file.host);
  std::string target = dir.host + "/" + *name;
  switch (MoveWithoutReplacing(file.host, target)) {
    case MoveResult::kMoved:
      break;
    case MoveResult::kTargetExists:  // another node filed the same name meanwhile
      RemoveHostFile(file.host);
      filed.status = kDuplicate;
      return filed;
    case MoveResult::kFailed:
      RemoveHostFile(file.host);
      return filed;
  }
  stored->push_back(target);
  filed.dos_path = LogPathFor(dir.dos, dir.host, *name);
  filed.status = kTransferred;
  return filed;
}

}  // namespace tarvik::zmodem
