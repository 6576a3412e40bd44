/*
 * Runs the configuration check, prints its report and returns 0 when the report says a run reaches
 * the transfer, otherwise 1. One CheckReport and one BoardView go through the checks in turn. Each
 * use of a drive letter noted through NoteDrive is kept in the view with what it needs, and
 * CheckDrives later weighs each letter by all its uses together. The path helpers join DOS paths,
 * show where they lead on the host and tell when something other than a file is there.
 */
#include "check/check_board.h"

#include <cstdio>

#include "board/file_names.h"
#include "check/check_items.h"
#include "config/check_local.h"
#include "platform/files/dos_path.h"
#include "platform/files/drive_map.h"
#include "platform/host/host_inspect.h"

namespace tarvik {
namespace {


// The letter in upper case, so that "c:\bbs" and "C:\files" count as uses of one drive; nothing
// for a path that does not start with a letter and a colon.
std::optional<char> DriveOf(std::string_view dos_path) {
  if (dos_path.size() < 2 || dos_path[1] != ':') return std::nullopt;
  char c = dos_path[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'Z') return std::nullopt;
  return c;
}

// "line 3 (the transfer program), Files.RA areas": every use of the letter, and what the
// uses need of it together.
std::string UsesOf(char letter, const BoardView& view, DriveNeed* need) {
  std::string uses;
  *need = DriveNeed{false, false};
  for (const DriveUse& use : view.drive_uses) {
    if (use.letter != letter) continue;
    // The needs are merged before the repeated text is skipped: of two uses described alike, one
    // of them writing, the text appears once but the drive still counts as written.
    need->before_transfer = need->before_transfer || use.need.before_transfer;
    need->written = need->written || use.need.written;
    if (uses.find(use.what) != std::string::npos) continue;
    if (!uses.empty()) uses += ", ";
    uses += use.what;
  }
  return uses;
}

// The cases run from worst to mildest, and the first that fits gives the drive its single item.
void CheckMappedDrive(CheckReport& report, char letter, const std::string& root,
                      const BoardView& view) {
  DriveNeed need{};
  std::string uses = UsesOf(letter, view, &need);
  std::string head = std::string("drive ") + letter + ": " + DriveVariable(letter) + "=" + root;
  std::string used = uses.empty() ? ", not used by the configuration" : ", used by " + uses;
  HostEntry e = InspectHost(root);
  // A bad root fails the check only when some use needs the drive before the transfer; an unused
  // drive gets a warning at most.
  Verdict bad = need.before_transfer ? Verdict::kFail : Verdict::kWarn;
  if (!e.exists || !e.is_directory) {
    report.Add(uses.empty() ? Verdict::kWarn : bad, head + ": no such directory" + used,
               "create it, or set " + DriveVariable(letter) + " to the drive's host directory");
  } else if (!e.readable || !e.executable) {
    report.Add(uses.empty() ? Verdict::kWarn : bad, head + ": not readable" + used,
               "give the door's user read and search rights on it");
  } else if (!e.writable && need.written) {
    report.Add(Verdict::kWarn, head + ": readable, not writable" + used,
               "the door writes there; the items below name the directories that need it");
  } else if (!e.writable) {
    report.Add(Verdict::kOk,
               head + ": readable, not writable (the door writes nothing there)" + used);
  } else {
    report.Add(Verdict::kOk, head + ": readable, writable" + used);
  }
}

}  // namespace

// A path without a drive letter notes nothing, so callers may pass a path of either kind.
void BoardView::NoteDrive(std::string_view dos_path, std::string what, DriveNeed need) {
  if (std::optional<char> letter = DriveOf(dos_path)) {
    drive_uses.push_back({*letter, std::move(what), need});
  }
}

// An unmapped drive is told first, as there is no host path to show. A relative host path is put
// under the working directory: "Files.BBS" in "/bbs" shows as "/bbs/Files.BBS".
std::string Located(std::string_view dos_path) {
  ResolvedPath r = ResolveDosPath(dos_path);
  if (r.drive_unmapped) {
    return std::string(dos_path) + " (drive " + std::string(dos_path.substr(0, 2)) + " not mapped)";
  }
  std::string host = r.host.starts_with('/') ? r.host : WorkingDirectory() + "/" + r.host;
  return std::string(dos_path) + " -> " + host;
}

// The kind of thing found in the file's place. An empty result means no complaint, which is also
// the answer for an empty path or an unmapped drive.
std::string NotAFile(std::string_view dos_path) {
  ResolvedPath r = ResolveDosPath(dos_path);
  if (r.drive_unmapped || dos_path.empty()) return "";
  return InspectHost(r.host).other_kind;
}

std::string NotAFileText(const std::string& kind) {
  return kind + ", not a file";
}

// A backslash is added only where one is needed: "C:\BBS" and "X" give "C:\BBS\X", while "C:"
// gives "C:X", a path relative to that drive's current directory. An empty directory leaves the
// name alone.
std::string InDirectory(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path.push_back('\\');
  return path + std::string(name);
}

void CheckEnvironment(CheckReport& report) {
  if (LocalCallerSet()) {
    report.Add(Verdict::kFail, "LOCAL=Y is set: a run stops at once (\"Operating Locally\")",
               "the board sets it for a local caller; unset it to check a remote caller's run");
  }
  std::string cwd = WorkingDirectory();
  HostEntry e = InspectHost(cwd);
  if (!e.writable) {
    report.Add(Verdict::kWarn, "working directory " + cwd + ": not writable",
               "the transfer log, the caller's record and Errors.Dat are written here");
  } else {
    report.Add(Verdict::kOk, "working directory " + cwd + ": writable");
  }
  // Files of the node that the door or the transfer program write there and no other item
  // names: neither opens one that is not a file.
  const std::pair<std::string_view, const char*> written[] = {
      {kErrorLogFile,
       "a run-time failure cannot be recorded (the screen shows \"Runtime error 5\")"},
      {kTransferLogFile,
       "the transfer program cannot write its transfer log, so nothing is booked"},
  };
  for (const auto& [name, effect] : written) {
    // A path that holds nothing unusual adds no item, so these two files show up only when
    // something blocks them.
    if (std::string kind = NotAFile(name); !kind.empty()) {
      report.Add(Verdict::kFail, Located(name) + ": " + NotAFileText(kind),
                 std::string(effect) + "; remove it");
    }
  }
}

void CheckDrives(CheckReport& report, const BoardView& view) {
  // The drive items gather in a report of their own, because they are known last but belong at the
  // front of the caller's report.
  CheckReport drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::optional<std::string> root = DriveRoot(letter);
    DriveNeed need{};
    std::string uses = UsesOf(letter, view, &need);
    if (root) {
      CheckMappedDrive(drives, letter, *root, view);
    } else if (!uses.empty()) {
      // An unmapped letter is worth an item only when the configuration uses it; other unmapped
      // letters are passed over.
      drives.Add(need.before_transfer ? Verdict::kFail : Verdict::kWarn,
                 std::string("drive ") + letter + ": not mapped, used by " + uses,
                 "export " + DriveVariable(letter) + "=<host directory of drive " + letter + ":>");
    }
  }
  if (drives.items().empty()) {
    drives.Add(Verdict::kNote, "no drive mapped (TARVIK_DRIVE_A to TARVIK_DRIVE_Z)",
               "paths with a drive letter name nothing until their drive is mapped");
  }
  // Walked backwards because each item goes in front of those before it: A, C, D are put in as D,
  // C, A and read A, C, D.
  for (auto it = drives.items().rbegin(); it != drives.items().rend(); ++it) {
    report.AddFirst(it->verdict, it->text, it->advice);
  }
}

int RunCheck(const std::vector<std::string>& params) {
  CheckReport report;
  BoardView view;
  CheckEnvironment(report);
  CheckConfigFile(report, params, view);
  CheckTransferSettings(report, view);
  CheckCallerRecord(report, view);
  CheckAreas(report, view);
  CheckWrittenFiles(report, view);
  CheckDownloadAreas(report, view);
  CheckSharedFolders(report, view);
  CheckTransferProgram(report, view);
  CheckDoorInformation(report);
  CheckLimits(report, view);
  CheckCallerLine(report, view);
  CheckConsole(report);
  // Must stay after the checks that are handed the view: a drive use noted later would be missing
  // from the drive's item and from its verdict.
  CheckDrives(report, view);
  std::string text = report.Render(StandardOutputIsTerminal());
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return report.ReachesTransfer() ? 0 : 1;
}

}  // namespace tarvik
