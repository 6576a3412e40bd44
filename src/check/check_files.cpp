// The board's files a run reads before the transfer, read through the run's own readers.
#include <functional>

#include "board/area_record.h"
#include "board/file_names.h"
#include "board/path_list.h"
#include "check/check_items.h"
#include "config/board_files.h"
#include "config/read_limits.h"
#include "config/stop_messages.h"
#include "platform/files/file.h"
#include "transfer/bimodem_command.h"
#include "util/open_failure.h"
#include "util/record_file.h"
#include "util/run_end.h"
#include "util/strings.h"

namespace tarvik {
namespace {

// Why the file a run opens at `dos_path` cannot be opened.
std::string OpenProblem(std::string_view dos_path, DosError dos_error) {
  // The kind is asked for before the DOS error is used, as a FIFO or a terminal is better named
  // than explained by an open error. NotAFile answers empty for a missing file, a regular file and
  // a directory, and for those the DOS error gives the words.
  if (std::string kind = NotAFile(dos_path); !kind.empty()) {
    return NotAFileText(kind) + " (the door opens no other)";
  }
  return DescribeOpenFailure(dos_error);
}

// Runs a reader over an open file; a read failure becomes the item's verdict, as the run
// would end with it.
bool ReadsCleanly(CheckReport& report, const std::string& label,
                  const std::function<void()>& read) {
  // Only a RunFailure becomes a verdict; any other exception passes on to the caller. The readers
  // close their file inside `read`, so a failure raised while closing would be reported the same
  // way. Callers return at once on false, so half-filled locals are never shown.
  try {
    read();
    return true;
  } catch (const RunFailure& failure) {
    report.Add(Verdict::kFail,
               label + ": unreadable (a run fails with run-time error " +
                   std::to_string(failure.code) + ")",
               "check the file's rights and the disk");
    return false;
  }
}

std::string OnOff(bool on) {
  return on ? "on" : "off";
}

}  // namespace

// The first link between the items: `view.config` is filled only at the very end, so each early
// return leaves it empty. CheckTransferSettings and the others that need the configuration then
// return without an item, and one bad file is not reported several times over.
void CheckConfigFile(CheckReport& report, const std::vector<std::string>& params, BoardView& view) {
  std::string name = ConfigFileName(params);
  // Noted before the file is opened, so that the drive is known to CheckDrives even when the open
  // below fails.
  view.NoteDrive(name, "the configuration file", kReadFirst);
  std::string label = "configuration " + Located(name);
  TextReader cfg;
  if (DosError err = TextReader::Open(name, &cfg); err != kDosOk) {
    report.Add(Verdict::kFail, label + ": " + OpenProblem(name, err),
               "a run says \"" + std::string(kNoConfigFileMessage) +
                   "\"; run the check in the board's working directory or name the file");
    return;
  }
  TarvikConfig config;
  if (!ReadsCleanly(report, label, [&] {
        config = ReadTarvikConfigLines(cfg);
        cfg.Close();
      })) {
    return;
  }
  report.Add(Verdict::kOk, label + ": found");
  report.Add(Verdict::kOk, "switches: download counters " + OnOff(config.update_counters) +
                               ", text log " + OnOff(config.text_log_enabled) +
                               ", private uploads " + OnOff(config.private_uploads));
  // These drives can be noted only once the lines are read. The path list, the program and its
  // configuration must be reachable before the transfer; the system log is written but does not
  // hold the transfer up, hence kWrittenLater.
  view.NoteDrive(config.path_list_file, "line 2 (the path list)", kWrittenFirst);
  view.NoteDrive(config.bimodem_program, "line 3 (the transfer program)", kReadFirst);
  view.NoteDrive(config.bimodem_config_file, "line 4 (its configuration)", kReadFirst);
  view.NoteDrive(config.system_log_file, "line 5 (the system log)", kWrittenLater);
  view.config = config;
}

// Must come after CheckConfigFile, which supplies the path. Like that item it stores its result
// last, so `view.settings` is set only after a complete read.
void CheckTransferSettings(CheckReport& report, BoardView& view) {
  if (!view.config) return;
  const std::string& path = view.config->bimodem_config_file;
  std::string label = "transfer program's configuration (line 4) " + Located(path);
  RecordFile cfg;
  // A record length of 1 sets no minimum on the file, unlike the caller record and the areas,
  // which are opened with the size of their records.
  if (DosError err = RecordFile::Open(path, 1, OpenMode::kRead, &cfg); err != kDosOk) {
    report.Add(Verdict::kFail, label + ": " + OpenProblem(path, err),
               "a run says \"" + NoTransferSettingsMessage(path) + "\"; line 4 names the file");
    return;
  }
  BiModemSettings settings;
  if (!ReadsCleanly(report, label, [&] {
        settings = ReadBiModemSettingsFrom(cfg);
        cfg.Close();
      })) {
    return;
  }
  report.Add(Verdict::kOk, label + ": found; upload directory \"" + settings.upload_directory +
                               "\", text log \"" + settings.text_log_file + "\"");
  view.NoteDrive(settings.upload_directory, "the upload directory", kWrittenLater);
  view.NoteDrive(settings.text_log_file, "the text log", kWrittenLater);
  view.settings = settings;
}

// Fills `view.caller` only from a whole record. CheckLimits and CheckAreas come after it and take
// an empty caller as "not known", leaving out whatever depends on one person.
void CheckCallerRecord(CheckReport& report, BoardView& view) {
  std::string label = "caller record " + Located(kExitInfoFile);
  RecordFile file;
  if (DosError err = RecordFile::Open(kExitInfoFile, CallerRecord::kSize, OpenMode::kRead, &file);
      err != kDosOk) {
    report.Add(Verdict::kFail, label + ": " + OpenProblem(kExitInfoFile, err),
               "a run says \"" + std::string(kNoCallerRecordMessage) +
                   "\"; the board writes it in the node's working directory before it starts "
                   "the door");
    return;
  }
  CallerRecord caller;
  // Both keep these values when there is nothing better: `whole` until TryRead has filled the
  // record, `size` when the lookup finds no file.
  bool whole = false;
  uint64_t size = 0;
  if (!ReadsCleanly(report, label, [&] {
        // A short file makes TryRead return false instead of throwing, so it gets its own verdict
        // below, with the sizes. The verdict rests on this result alone; `size` is only for the
        // text, and a file longer than one record is accepted.
        whole = file.TryRead(caller.bytes());
        file.Close();
        if (std::optional<FileInfo> info = LookupFile(kExitInfoFile)) size = info->size;
      })) {
    return;
  }
  if (!whole) {
    report.Add(Verdict::kFail,
               label + ": " + std::to_string(size) + " bytes, shorter than a caller record (" +
                   std::to_string(CallerRecord::kSize) + ")",
               "a run fails with run-time error 100; the board must write the whole record");
    return;
  }
  report.Add(Verdict::kOk, label + ": found, " + std::to_string(size) + " bytes; caller \"" +
                               caller.UserName() + "\", security level " +
                               std::to_string(caller.SecurityLevel()) + ", speed " +
                               std::to_string(caller.BaudRate()));
  view.caller = caller;
}

// Takes no view, as no later item uses the minutes.
void CheckDoorInformation(CheckReport& report) {
  std::string label = "door information " + Located(kDorInfoFile);
  TextReader dor;
  if (DosError err = TextReader::Open(kDorInfoFile, &dor); err != kDosOk) {
    report.Add(Verdict::kFail, label + ": " + OpenProblem(kDorInfoFile, err),
               "a run says \"" + std::string(kNoDoorInformationMessage) +
                   "\"; the board writes it in the node's working directory before it starts "
                   "the door");
    return;
  }
  std::string minutes;
  if (!ReadsCleanly(report, label, [&] {
        minutes = ReadMinutesLine(dor);
        dor.Close();
      })) {
    return;
  }
  // A warning and not a failure, since the run still goes on, only without a time limit. Text that
  // is not empty is accepted as it stands and quoted in the item, so a wrong value can be seen
  // there.
  if (minutes.empty()) {
    report.Add(Verdict::kWarn, label + ": found, line 12 (the caller's minutes left) is empty",
               "the transfer program gets no time limit; the board writes the minutes there");
    return;
  }
  report.Add(Verdict::kOk, label + ": found; minutes left on line 12: \"" + minutes + "\"");
}

// Works with or without a caller, but only after CheckCallerRecord can it show an allowance. It
// starts from the day's figures and is then passed through the rules of the file.
void CheckLimits(CheckReport& report, const BoardView& view) {
  std::string label = "download ratios " + Located(kLimitsFile);
  std::string allowance;
  if (view.caller) {
    allowance =
        AllowanceTextFor(view.caller->TodayDownloadKB(), view.caller->DailyDownloadLimitKB());
  }
  TextReader limits;
  if (DosError err = TextReader::Open(kLimitsFile, &limits); err != kDosOk) {
    // A run goes on without the rules; but something that is no file stands in their place.
    Verdict verdict = NotAFile(kLimitsFile).empty() ? Verdict::kNote : Verdict::kFail;
    report.Add(verdict, label + ": " + OpenProblem(kLimitsFile, err) +
                            ", so no ratio rules apply" +
                            (view.caller ? "; allowance " + allowance : ""),
               verdict == Verdict::kFail ? "put the board's Limits.Ctl there, or nothing" : "");
    return;
  }
  if (!ReadsCleanly(report, label, [&] {
        // An allowance already used up by the daily limit is not put through the ratio rules, so
        // the file is then only opened and closed. Without a caller there is nothing to apply the
        // rules to.
        if (view.caller && allowance != kExhaustedAllowance) {
          allowance = AllowanceAfterLimits(limits, allowance, *view.caller);
        }
        limits.Close();
      })) {
    return;
  }
  std::string what = view.caller ? "; the caller's download allowance (/S) " + allowance : "";
  if (allowance == kExhaustedAllowance) what += " (nothing more to download today or by ratio)";
  report.Add(Verdict::kOk, label + ": found" + what);
}

// Besides its own items this collects `view.download_areas` for CheckDownloadAreas and notes the
// drive of each area the path list takes. It needs the caller and the configuration read before
// it.
void CheckAreas(CheckReport& report, BoardView& view) {
  std::string label = "file areas " + Located(kAreasFile);
  RecordFile areas;
  if (DosError err = RecordFile::Open(kAreasFile, AreaRecord::kSize, OpenMode::kRead, &areas);
      err != kDosOk) {
    report.Add(
        Verdict::kFail, label + ": " + OpenProblem(kAreasFile, err),
        "a run says \"" + std::string(kNoAreasMessage) + "\"; it belongs in the working directory");
    return;
  }
  int records = 0, permitted = 0;
  uint64_t size = 0;
  std::vector<std::string> refused;  // what to say of each area the path list leaves out
  // The loop writes straight into `view`, so areas read before a failure stay there although the
  // item itself fails.
  if (!ReadsCleanly(report, label, [&] {
        AreaRecord area;
        while (NextArea(areas, area)) {
          // Counted before the directory is looked at, so the number in a refusal is the record's
          // place in the file, starting at 1.
          ++records;
          if (!PathListTakes(area.AreaPath())) {
            refused.push_back("file area " + std::to_string(records) + ": its directory \"" +
                              EscapedControls(area.AreaPath()) + "\" holds a control character");
            // A refused area is neither counted as permitted nor noted for its drive, but it still
            // counts among the records.
            continue;
          }
          if (view.caller && AreaPermitted(area, *view.caller)) ++permitted;
          // Without a caller every area is taken, so that the directories can still be checked.
          if (!view.caller || AreaPermitted(area, *view.caller)) {
            view.download_areas.push_back(area.AreaPath());
          }
          // Their listings are rewritten when the download counters are on.
          bool counters = view.config && view.config->update_counters;
          // Noted for areas closed to this caller too, since another caller may be allowed into
          // them. Without a configuration the counters count as off.
          view.NoteDrive(area.AreaPath(), "Files.RA areas", counters ? kWrittenLater : kReadLater);
        }
        areas.Close();
        if (std::optional<FileInfo> info = LookupFile(kAreasFile)) size = info->size;
      })) {
    return;
  }
  std::string detail = ": found, " + std::to_string(records) + " area records";
  // The one record beyond those read is the empty one that ends the list, and alone it is not
  // worth a word. With 10 whole records in the file and 6 read, 10 > 7, so record 7 is named as
  // the end and 10 - 6 - 1 = 3 records as not read.
  if (uint64_t whole = size / AreaRecord::kSize; whole > static_cast<uint64_t>(records) + 1) {
    detail += "; record " + std::to_string(records + 1) + " is empty and ends the list, the " +
              std::to_string(whole - records - 1) + " after it are not read";
  }
  if (uint64_t rest = size % AreaRecord::kSize; rest != 0) {
    detail += "; " + std::to_string(rest) + " bytes of a partial record at the end, not read";
  }
  report.Add(Verdict::kOk, label + detail);
  // Held back until now so that the refusals follow the item of the file they belong to.
  for (const std::string& area : refused) {
    report.Add(Verdict::kWarn, area,
               "a run leaves the area out of the path list, so no caller downloads from it; "
               "correct its directory in Files.RA");
  }
  if (!view.caller) return;
  std::string text = "the caller (security level " + std::to_string(view.caller->SecurityLevel()) +
                     ") may download from " + std::to_string(permitted) + " of " +
                     std::to_string(records) + " areas";
  // Also reached when the file holds no area records at all, as "0 of 0 areas".
  if (permitted == 0) {
    report.Add(Verdict::kWarn, text,
               "an area is open to him when his level and each of his flag bytes are at "
               "least the area's");
  } else {
    report.Add(Verdict::kOk, text);
  }
}

}  // namespace tarvik
