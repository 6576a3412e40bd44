// The folders the nodes share (the upload directory, the download areas, the logs' folders):
// the file system each is on, whether the door's locks reach other machines there, and
// whether a lock can be had on the shared file in it. A lock writes nothing.
#include <algorithm>
#include <map>
#include <vector>

#include "books/listing.h"
#include "check/check_items.h"
#include "platform/files/dos_path.h"
#include "platform/files/file.h"
#include "platform/host/host_inspect.h"
#include "platform/host/host_path.h"
#include "platform/host/share_mount.h"

namespace tarvik {
namespace {

// One use of a folder: what it is to the board, and the shared file the door locks there
// (empty when the door locks nothing there).
struct FolderUse {
  std::string folder;  // DOS path, as named
  std::string what;
  std::string locked_file;
  OpenMode mode;
};

// A folder with every use the board makes of it.
struct SharedFolder {
  std::string dos;   // the path of its first use
  std::string host;  // every link resolved
  std::vector<std::string> uses;
  std::vector<std::pair<std::string, OpenMode>> locked_files;
};

std::vector<FolderUse> UsesOf(const BoardView& view) {
  std::vector<FolderUse> uses;
  const TarvikConfig& config = *view.config;
  if (view.settings && !view.settings->upload_directory.empty()) {
    const std::string& dir = view.settings->upload_directory;
    uses.push_back({dir, "upload directory", InDirectory(dir, kFilesListing),
                    OpenMode::kReadWrite});
  }
  for (const std::string& area : view.download_areas) {
    // Only the counters lock a download area's listing.
    uses.push_back(
        {area, "download area",
         config.update_counters ? InDirectory(area, kFilesListing) : std::string(),
         OpenMode::kRead});
  }
  if (view.settings && config.text_log_enabled && !view.settings->text_log_file.empty()) {
    const std::string& log = view.settings->text_log_file;
    uses.push_back({SplitPath(log).directory, "text log", log, OpenMode::kReadWrite});
  }
  if (!config.system_log_file.empty()) {
    const std::string& log = config.system_log_file;
    uses.push_back({SplitPath(log).directory, "system log", log, OpenMode::kReadWrite});
  }
  return uses;
}

// The uses gathered by the host directory they name; folders that do not exist are left to
// the items that name their paths.
std::vector<SharedFolder> GatherFolders(const BoardView& view) {
  std::vector<SharedFolder> folders;
  for (const FolderUse& use : UsesOf(view)) {
    ResolvedPath r = ResolveDosPath(use.folder.empty() ? "." : use.folder);
    std::string host = r.drive_unmapped ? std::string() : RealHostPath(r.host);
    if (host.empty()) continue;
    auto same = std::find_if(folders.begin(), folders.end(),
                             [&](const SharedFolder& f) { return f.host == host; });
    if (same == folders.end()) same = folders.insert(folders.end(), {use.folder, host, {}, {}});
    if (std::find(same->uses.begin(), same->uses.end(), use.what) == same->uses.end()) {
      same->uses.push_back(use.what);
    }
    if (!use.locked_file.empty()) same->locked_files.emplace_back(use.locked_file, use.mode);
  }
  return folders;
}

// A finding's part of the line: its verdict, its text and what to do.
struct Finding {
  Verdict verdict;
  std::string text;
  std::string advice;
};

Finding MountFinding(const std::optional<MountEntry>& mount) {
  if (!mount) return {Verdict::kOk, "file system unknown (not in the mount table)", ""};
  LockScope scope = JudgeLockReach(*mount, KernelRelease());
  const std::string& type = mount->type;
  switch (scope.reach) {
    case LockReach::kLocal:
      return {Verdict::kOk, type + ", not a network share", ""};
    case LockReach::kEveryMachine:
      return {Verdict::kOk, type + ", a network share whose locks reach its server", ""};
    case LockReach::kKeptHere:
      return {Verdict::kWarn,
              type + " mounted with " + scope.why + ", so locks stay on this machine",
              "nodes on other machines do not take turns with this one's: remount without " +
                  scope.why + ", or run every node on this machine"};
    case LockReach::kThisMachineOnly:
      return {Verdict::kNote,
              type + ", whose locks stay on this machine" +
                  (scope.why.empty() ? "" : " (" + scope.why + ")"),
              "only one machine's nodes are safe on it: run every node on this machine"};
  }
  return {Verdict::kOk, type, ""};
}

std::string DosErrorText(DosError err) {
  return "DOS error " + std::to_string(err);
}

// The lock test on the first of the folder's shared files that is there.
Finding LockFinding(const SharedFolder& folder) {
  if (folder.locked_files.empty()) return {Verdict::kOk, "", ""};
  for (const auto& [file, mode] : folder.locked_files) {
    std::string name = SplitPath(file).NameAndExtension();
    // Never opened, not even to try a lock: the file's own item says what it is.
    if (std::string kind = NotAFile(file); !kind.empty()) {
      return {Verdict::kOk, "no lock tried on " + name + ", " + kind, ""};
    }
    DosError err = kDosOk;
    switch (TryLock(file, mode, &err)) {
      case LockTrial::kMissing:
        continue;
      case LockTrial::kTaken:
        return {Verdict::kOk, "lock on " + name + " taken", ""};
      case LockTrial::kBusy:
        return {Verdict::kOk, name + " locked by another program just now", ""};
      case LockTrial::kNoLocks:
        return {Verdict::kWarn, "no lock can be had on " + name + ": the file system keeps none",
                "nodes do not take turns here; an NFSv3 client needs its lock manager "
                "(rpc.statd) running, or mount NFSv4"};
      case LockTrial::kRefused:
        if (err == kDosInvalidHandle) {
          return {Verdict::kWarn,
                  "no lock on " + name + " (" + DosErrorText(err) +
                      "): this file system locks only a file the door may write",
                  "give the door's user write rights on " + name};
        }
        return {Verdict::kWarn, "no lock on " + name + " (" + DosErrorText(err) + ")",
                "the step that writes " + name + " fails with that number"};
    }
  }
  return {Verdict::kOk,
          "no " + SplitPath(folder.locked_files.front().first).NameAndExtension() +
              " yet to try a lock on",
          ""};
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

}  // namespace

void CheckSharedFolders(CheckReport& report, const BoardView& view) {
  if (!view.config) return;
  for (const SharedFolder& folder : GatherFolders(view)) {
    Finding mount = MountFinding(MountOf(folder.host));
    Finding lock = LockFinding(folder);
    std::string label = "shared folder " + Located(folder.dos) + " (" + Joined(folder.uses, ", ") +
                        "): " + Joined({mount.text, lock.text}, "; ");
    report.Add(std::max(mount.verdict, lock.verdict), label,
               Joined({mount.advice, lock.advice}, "; "));
  }
}

}  // namespace tarvik
