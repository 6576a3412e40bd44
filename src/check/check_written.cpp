// The files and directories a run writes: the path list before the transfer, the upload
// directory and the logs after it.
#include "board/file_names.h"
#include "check/check_items.h"
#include "platform/files/dos_path.h"
#include "platform/host/host_inspect.h"
#include "platform/host/host_path.h"

namespace tarvik {
namespace {

// The answer FileWritability gives for one path. Only kWritable and kCreatable let a run write
// there. kNotWritable covers two cases: a file that refuses writing, and a missing file whose
// directory takes no new entries.
enum class Writability {
  kWritable,
  kCreatable,
  kNotWritable,
  kNoDirectory,
  kUnmapped,
  kIsDirectory,
  kNotAFile,  // a FIFO, a device, a socket: the door opens none of them
};

// Works from the drive to the entry itself and, only when the entry is missing, to its parent
// directory; the first thing that settles the answer is returned. The file's own rights decide
// when it exists, and its directory is not looked at then.
Writability FileWritability(std::string_view dos_path) {
  ResolvedPath r = ResolveDosPath(dos_path);
  if (r.drive_unmapped) return Writability::kUnmapped;
  HostEntry e = InspectHost(r.host);
  if (e.exists) {
    // Asked before the regular-file test, so that a directory gets its own text and remedy instead
    // of being lumped with FIFOs and devices.
    if (e.is_directory) return Writability::kIsDirectory;
    if (!e.is_regular) return Writability::kNotAFile;
    return e.writable ? Writability::kWritable : Writability::kNotWritable;
  }
  HostEntry dir = InspectHost(HostParentOf(r.host));
  if (!dir.exists || !dir.is_directory) return Writability::kNoDirectory;
  // Making a new entry takes both write and search rights on the directory. With write but no
  // search right, a missing log is kNotWritable, not kCreatable.
  return dir.writable && dir.executable ? Writability::kCreatable : Writability::kNotWritable;
}

std::string Describe(Writability w, std::string_view dos_path) {
  switch (w) {
    case Writability::kNotAFile:
      // The enum value does not say which kind of thing the path is, so NotAFile is asked again
      // with the path to name it.
      return NotAFileText(NotAFile(dos_path));
    case Writability::kWritable:
      return "found, writable";
    case Writability::kCreatable:
      return "not there yet, its directory is writable";
    case Writability::kNotWritable:
      return "not writable";
    case Writability::kNoDirectory:
      return "its directory does not exist";
    case Writability::kUnmapped:
      return "on a drive that is not mapped";
    case Writability::kIsDirectory:
      return "a directory, not a file";
  }
  return "";
}

std::string Remedy(Writability w) {
  switch (w) {
    case Writability::kUnmapped:
      return "map its drive";
    case Writability::kNoDirectory:
      return "create its directory";
    case Writability::kIsDirectory:
      return "name a file, not a directory";
    case Writability::kNotAFile:
      return "remove it, or name a file";
    default:
      // Names both the file and its directory because kNotWritable does not tell which of the two
      // refused. The checks below ask for a remedy only after ruling out the two usable values.
      return "give the door's user write rights on it and its directory";
  }
}

// Holds for files a run may create itself. CheckSystemLog tests the two values apart instead,
// because there a missing file means that no lines are written.
bool Usable(Writability w) {
  return w == Writability::kWritable || w == Writability::kCreatable;
}

// Each problem here is a kFail, unlike most of the later checks: the list is written before the
// transfer, so a run that cannot write it never gets that far.
void CheckPathList(CheckReport& report, const TarvikConfig& config) {
  const std::string& path = config.path_list_file;
  if (path.empty()) {
    report.Add(Verdict::kFail, "path list (line 2): empty",
               "line 2 names the file that receives the caller's download directories");
    return;
  }
  std::string label = "path list (line 2) " + Located(path);
  Writability w = FileWritability(path);
  if (Usable(w)) {
    report.Add(Verdict::kOk, label + ": " + Describe(w, path) + " (written anew each run)");
  } else {
    report.Add(Verdict::kFail, label + ": " + Describe(w, path),
               "a run fails with a run-time error when it cannot write it; " + Remedy(w));
  }
}

// Adds one item for the directory, then one more for each listing name in it that is taken by
// something other than a file. A bad directory does not end the check; the listings are still
// looked at.
void CheckUploadDirectory(CheckReport& report, const BiModemSettings& settings,
                          bool private_uploads) {
  const std::string& dir = settings.upload_directory;
  if (dir.empty()) {
    report.Add(Verdict::kWarn, "upload directory: BiModem.Cfg names none",
               "set the transfer program's upload directory");
    return;
  }
  std::string label = "upload directory " + Located(dir);
  ResolvedPath r = ResolveDosPath(dir);
  HostEntry e = InspectHost(r.host);
  // The drive test stands first, so an unmapped drive is reported whatever the inspection of its
  // unresolved path returned.
  if (r.drive_unmapped || !e.exists || !e.is_directory) {
    report.Add(Verdict::kWarn, label + ": no such directory",
               "uploads cannot be listed; create it or map its drive");
  } else if (!e.writable || !e.executable) {
    report.Add(Verdict::kWarn, label + ": not writable",
               "received files and Files.BBS are written here; give the door's user write "
               "rights");
  } else {
    report.Add(Verdict::kOk, label + ": writable");
  }
  std::vector<std::string_view> listings = {kFilesListing};
  // The private listing matters only when the configuration keeps private uploads; otherwise
  // something odd under that name is not reported.
  if (private_uploads) listings.push_back(kPrivateListing);
  for (std::string_view listing : listings) {
    std::string path = dir + "\\" + std::string(listing);
    if (std::string kind = NotAFile(path); !kind.empty()) {
      report.Add(Verdict::kFail, "upload listing " + Located(path) + ": " + NotAFileText(kind),
                 "a run that received a file fails with run-time error 5 (Procedure(Uploads)); "
                 "remove it (the door creates the listing)");
    }
  }
}

// Settles whether a log is wanted at all before looking at its path: first the switch in the
// configuration, then the name in the transfer program's settings. A bad path behind a
// switched-off log is therefore not reported.
void CheckTextLog(CheckReport& report, const TarvikConfig& config,
                  const BiModemSettings& settings) {
  if (!config.text_log_enabled) {
    report.Add(Verdict::kOk, "text log: off (line 7)");
    return;
  }
  const std::string& path = settings.text_log_file;
  if (path.empty()) {
    report.Add(Verdict::kNote, "text log: BiModem.Cfg names none, so none is written");
    return;
  }
  std::string label = "text log " + Located(path);
  Writability w = FileWritability(path);
  if (Usable(w)) {
    report.Add(Verdict::kOk, label + ": " + Describe(w, path));
  } else if (w == Writability::kNotAFile) {
    report.Add(Verdict::kFail, label + ": " + Describe(w, path),
               "after the transfer the run fails with run-time error 5 (Procedure(OpenLogs)) "
               "before anything is booked; " +
                   Remedy(w));
  } else {
    report.Add(Verdict::kWarn, label + ": " + Describe(w, path),
               "after the transfer the run fails with a run-time error before anything is "
               "booked; " +
                   Remedy(w));
  }
}

void CheckSystemLog(CheckReport& report, const TarvikConfig& config) {
  const std::string& path = config.system_log_file;
  if (path.empty()) {
    report.Add(Verdict::kNote, "system log (line 5): none named, so no lines are added");
    return;
  }
  std::string label = "system log (line 5) " + Located(path);
  Writability w = FileWritability(path);
  if (w == Writability::kWritable) {
    report.Add(Verdict::kOk, label + ": found, writable");
  } else if (w == Writability::kCreatable) {
    // A path that would be fine for the text log is only a note here: the run adds to a system log
    // that already exists and does not create one.
    report.Add(Verdict::kNote, label + ": missing, so no lines are added",
               "create it empty to have transfer lines in it");
  } else if (w == Writability::kNotAFile) {
    report.Add(Verdict::kFail, label + ": " + Describe(w, path),
               "a run adds no lines to it; " + Remedy(w));
  } else if (HostEntry e = InspectHost(ResolveDosPath(path).host); e.exists && !e.is_directory) {
    // The run appends to a log it can read and skips one it cannot.
    if (e.readable) {
      // Reading without writing is the worse case: the run takes the log for usable and stops at
      // the write, whereas an unreadable log is merely skipped.
      report.Add(Verdict::kWarn, label + ": found, not writable",
                 "a run that booked files ends there with run-time error 5 "
                 "(Procedure(WriteSysLog)), after the caller's record and before the "
                 "description prompt; " +
                     Remedy(w));
    } else {
      report.Add(Verdict::kWarn, label + ": found, neither readable nor writable",
                 "a run adds no lines to it; " + Remedy(w));
    }
  } else {
    // Left here are paths with no file behind them, such as a missing directory, a directory in
    // the file's place, or an absent file whose directory takes no new ones.
    report.Add(Verdict::kWarn, label + ": " + Describe(w, path),
               "lines are added only to an existing, writable log; " + Remedy(w));
  }
}

}  // namespace

// Needs the configuration for everything. The upload directory and the text log also need the
// transfer program's settings; without those settings the path list and the system log are still
// checked.
void CheckWrittenFiles(CheckReport& report, const BoardView& view) {
  if (!view.config) return;
  CheckPathList(report, *view.config);
  if (view.settings) {
    CheckUploadDirectory(report, *view.settings, view.config->private_uploads);
    CheckTextLog(report, *view.config, *view.settings);
  }
  CheckSystemLog(report, *view.config);
}

}  // namespace tarvik
