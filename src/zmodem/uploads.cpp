/*
 * Takes what a receive run left in a scratch directory and files it in the upload directory under
 * DOS names, or deletes it. MatchCutNames repairs the report's names in place, so it has to run
 * before NamedFile and UnnamedFiles, which look files up by those names. Their results go to
 * FileUpload, which picks a free name with the help of the UploadDirectory and of the list of
 * files already stored, and adds to that list after each successful move.
 */
#include "zmodem/uploads.h"

#include <algorithm>

#include "board/file_names.h"
#include "board/transfer_log_record.h"
#include "platform/files/dos_path.h"
#include "platform/files/file.h"
#include "platform/host/host_dir.h"
#include "util/strings.h"
#include "zmodem/dos_name.h"
#include "zmodem/log_path.h"

namespace tarvik::zmodem {

namespace {

constexpr int kMostAlternatives = 99;

// Without whole_run, a file needs evidence of its own: a report that it finished, or a size equal
// to the announced total. With a total of 5000, 5000 bytes on disk pass and 4096 do not; a file
// with no report fails.
bool Judged(const ReportedFile* reported, uint64_t size, bool whole_run) {
  if (whole_run) return true;
  if (reported == nullptr) return false;
  return reported->finished || (reported->total && size == *reported->total);
}

// The name the file gets in the upload directory; nothing when it is a duplicate.
std::optional<std::string> FreeName(const std::string& wanted, const UploadDirectory& dir,
                                    const std::vector<std::string>& stored) {
  // A reserved name counts as taken even while no such file exists, so an upload cannot occupy it
  // first.
  auto taken = [&](const std::string& name) {
    bool reserved = std::find(dir.reserved.begin(), dir.reserved.end(), name) != dir.reserved.end();
    return reserved || LookupFile(dir.dos + "\\" + name).has_value();
  };
  if (!taken(wanted)) return wanted;
  // A file of the board's own, or one this session filed, is no duplicate of this one.
  std::string existing = ResolveDosPath(dir.dos + "\\" + wanted).host;
  bool ours = std::find(stored.begin(), stored.end(), existing) != stored.end();
  bool board_file =
      std::find(dir.reserved.begin(), dir.reserved.end(), wanted) != dir.reserved.end() ||
      std::any_of(dir.reserved_files.begin(), dir.reserved_files.end(),
                  [&](const std::string& own) { return SameHostFile(existing, own); });
  // A file that was there before the session makes the upload a duplicate. Only a clash with a
  // board file or with this session's own upload goes on to a numbered name.
  if (!ours && !board_file) return std::nullopt;
  for (int n = 1; n <= kMostAlternatives; ++n) {
    std::string alternative = NumberedDosName(wanted, n);
    if (!taken(alternative)) return alternative;
  }
  // With all 99 numbered names taken, the upload is treated as a duplicate too.
  return std::nullopt;
}

}  // namespace

ReceivedFile NamedFile(const std::string& scratch, const ReportedFile& reported, bool whole_run) {
  // The sender's name as rz reported it: only a plain name can be a file in the scratch
  // directory, never a path that leads out of it.
  const std::string& name = reported.name;
  bool plain = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
  std::string host = scratch + "/" + name;
  std::optional<uint64_t> size;
  if (plain) size = RegularFileSize(host);
  // With no size, because the name is not plain or no regular file has it, the result is
  // incomplete even when whole_run is set.
  return {plain ? host : "", name, size && Judged(&reported, *size, whole_run), reported.done};
}

// Restores names that the report holds only up to a carriage return or line feed: "a" becomes
// "a\rb" when that is the one such file in the scratch directory.
void MatchCutNames(const std::string& scratch, std::vector<ReportedFile>* reported) {
  std::vector<DirFile> entries;
  bool listed = false;
  for (ReportedFile& r : *reported) {
    if (r.skipped || r.name.empty() || RegularFileSize(scratch + "/" + r.name)) continue;
    // The directory is read at most once, and only when a reported name has no file.
    if (!listed) entries = RegularFilesIn(scratch);
    listed = true;
    const std::string* match = nullptr;
    int matches = 0;
    for (const DirFile& e : entries) {
      bool cut = e.name.size() > r.name.size() && e.name.compare(0, r.name.size(), r.name) == 0 &&
                 (e.name[r.name.size()] == '\r' || e.name[r.name.size()] == '\n');
      if (cut) {
        match = &e.name;
        ++matches;
      }
    }
    // With two or more candidates the choice would be a guess, so the name stays cut and the files
    // turn up in UnnamedFiles instead.
    if (matches == 1) r.name = *match;
  }
}

// Collects the files that no report entry names, skipped entries included in the comparison. With
// no report to judge by, they are complete only if whole_run is set.
std::vector<ReceivedFile> UnnamedFiles(const std::string& scratch,
                                       const std::vector<ReportedFile>& reported, bool whole_run) {
  std::vector<DirFile> entries = RegularFilesIn(scratch);
  std::erase_if(entries, [&](const DirFile& e) {
    return std::any_of(reported.begin(), reported.end(),
                       [&](const ReportedFile& r) { return r.name == e.name; });
  });
  // Oldest modification first, the nearest thing to the order of arrival that the directory
  // offers.
  std::sort(entries.begin(), entries.end(),
            [](const DirFile& a, const DirFile& b) { return a.modified_ns < b.modified_ns; });
  std::vector<ReceivedFile> files;
  for (const DirFile& e : entries) {
    files.push_back({scratch + "/" + e.name, e.name, Judged(nullptr, e.size, whole_run), 0});
  }
  return files;
}

std::optional<std::string> OwnFileNameIn(const std::string& dos_path, const std::string& dir_host) {
  if (dos_path.empty()) return std::nullopt;
  ResolvedPath file = ResolveDosPath(dos_path);
  if (file.drive_unmapped) return std::nullopt;
  std::size_t slash = file.host.find_last_of('/');
  // A path such as "/x.log" leaves an empty folder here, which the comparison below takes as the
  // root.
  std::string folder = slash == std::string::npos ? "." : file.host.substr(0, slash);
  // The same directory by another way (a link, another letter case) is still the same.
  if (!SameHostFile(folder.empty() ? "/" : folder, dir_host)) return std::nullopt;
  return DosNameFor(file.host.substr(slash == std::string::npos ? 0 : slash + 1));
}

std::vector<std::string> BoardListingNames() {
  // In capitals, as DosNameFor gives every name they are compared with.
  std::vector<std::string> names;
  for (std::string_view name : kListingFiles) names.push_back(UpperCase(name));
  return names;
}

UploadDirectory UploadDirectoryFor(const std::string& dos, const std::string& host,
                                   const std::vector<std::string>& own_files) {
  UploadDirectory dir{dos, host, BoardListingNames(), {}};
  for (const std::string& own : own_files) {
    if (std::optional<std::string> name = OwnFileNameIn(own, host)) dir.reserved.push_back(*name);
    ResolvedPath where = ResolveDosPath(own);
    // Existing own files are listed wherever they lie, because a name in the upload directory may
    // be a link to one of them.
    if (!own.empty() && !where.drive_unmapped && LookupHostFile(where.host)) {
      dir.reserved_files.push_back(where.host);
    }
  }
  return dir;
}

// Each outcome either moves the scratch file or asks for its removal. The status starts as
// aborted, so the early returns for an incomplete file or a failed move need not set it.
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
  // Remembered so that a later upload of the same name in this session gets a number instead of
  // being refused as a duplicate.
  stored->push_back(target);
  // The path is built again because the name may now be a numbered one.
  filed.dos_path = LogPathFor(dir.dos, dir.host, *name);
  filed.status = kTransferred;
  return filed;
}

}  // namespace tarvik::zmodem
