/*
 * Opens the transfer program's binary log, sorts its records into the upload and download lists in
 * g_run, and deletes it at the end. OpenLogs must come first and CloseLogs last, because they
 * share the open files with ReadLog and the bookkeeping steps through Logs. A missing, empty or
 * unopenable binary log ends the run in OpenLogs, before anything is booked.
 */
#include "translog/transfer_log.h"

#include <optional>
#include <string>

#include "board/transfer_log_record.h"
#include "console/console.h"
#include "platform/files/file.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "translog/log_entry.h"
#include "util/record_file.h"
#include "util/run_end.h"

namespace tarvik {

namespace {

// The two files that stay open from OpenLogs to CloseLogs.
struct OpenLogFiles {
  RecordFile transfer_log;
  TextAppender text_log;
};

OpenLogFiles& Logs() {
  static OpenLogFiles logs;
  return logs;
}

}  // namespace

TextAppender& OpenTextLog() {
  return Logs().text_log;
}

void OpenLogs() {
  g_run.CurrentProcedure = tags::kOpenLogs;
  const std::string& name = g_run.TransferLogFile.str();
  std::optional<FileInfo> info = LookupFile(name);
  if (!info) {
    ConsoleWriteLine("Bimodem's Internal Log File NOT found!");
    EndRun();
  }
  if (info->size == 0) {
    // The transfer program ran but moved nothing: there is nothing to book.
    if (DosError err = DeleteFile(name); err != kDosOk) Fail(err);
    EndRun();
  }
  OpenLogFiles& logs = Logs();
  // Fresh objects, so no state from an earlier opening carries over.
  logs = OpenLogFiles{};
  if (RecordFile::Open(name, TransferLogRecord::kSize, OpenMode::kRead, &logs.transfer_log) !=
      kDosOk) {
    EndRun();
  }
  // Switching the flag off here keeps CloseLogs, which tests the same flag, from closing a log
  // that was never opened.
  if (g_run.TextLogFile.empty()) g_run.TextLogEnabled = false;
  if (g_run.TextLogEnabled) {
    if (DosError err =
            TextAppender::Open(g_run.TextLogFile.str(), WhenMissing::kCreate, &logs.text_log);
        err != kDosOk) {
      Fail(err);
    }
  }
}

void CloseLogs() {
  g_run.CurrentProcedure = tags::kCloseLogs;
  OpenLogFiles& logs = Logs();
  logs.transfer_log.Close();
  if (g_run.TextLogEnabled) logs.text_log.Close();
  // A log left behind could be booked again by a later run, so failing to delete it counts as a
  // run failure.
  if (DosError err = DeleteFile(g_run.TransferLogFile.str()); err != kDosOk) Fail(err);
}

namespace {

void Report(const TransferLogRecord& record, const std::string& name) {
  if (record.Status() == kAborted) ConsoleWriteLine(name + " was Aborted!");
  if (record.Status() == kDuplicate) ConsoleWriteLine(name + " was a Duplicate!");
}

void Store(const TransferLogRecord& record, const std::string& name, const BoardPlaces& board) {
  if (name.empty()) return;
  if (record.Direction() == kReceived) {
    // The count is also the next free index. It stays in range because ReadLog tests ListFull
    // before each record, and a record adds at most one entry.
    UploadEntry& entry = g_run.Uploads[g_run.UploadCount++];
    // Assigns just the part an upload shares with a download; the description is filled in
    // separately below.
    static_cast<DownloadEntry&>(entry) = MakeEntry(record, name, board);
    entry.Description = LoggedDescription(record);
  } else if (record.Direction() == kSent) {
    g_run.Downloads[g_run.DownloadCount++] = MakeEntry(record, name, board);
  }
}

bool ListFull() {
  return g_run.UploadCount >= kMaxListEntries || g_run.DownloadCount >= kMaxListEntries;
}

}  // namespace

void ReadLog() {
  g_run.CurrentProcedure = tags::kReadLog;
  g_run.Uploads = UploadList{};
  g_run.Downloads = DownloadList{};
  g_run.UploadCount = 0;
  g_run.DownloadCount = 0;
  // The totals are merely reset here; reading the log adds nothing to them.
  g_run.UploadKB = 0;
  g_run.DownloadKB = 0;
  RecordFile& log = Logs().transfer_log;
  TransferLogRecord record;
  BoardPlaces board;
  // Once either list is full the rest of the log is left unread, whatever its direction.
  while (!ListFull() && !log.AtEnd()) {
    log.Read(record.bytes());
    std::string name = LoggedName(record);
    // A blank status marks a completed transfer. Any other goes to Report, which names aborted and
    // duplicate files and passes over the rest in silence.
    if (record.Status() == kTransferred) {
      Store(record, name, board);
    } else {
      Report(record, name);
    }
  }
}

}  // namespace tarvik
