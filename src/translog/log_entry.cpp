/*
 * Converts the raw fields of a transfer-log record into the texts a list entry holds, and looks up
 * the size of an entry's file. MakeEntry leaves the description out, since downloads have none;
 * uploads get theirs from LoggedDescription.
 */
#include "translog/log_entry.h"

#include "platform/files/board_path.h"
#include "util/date_time.h"
#include "util/file_size.h"
#include "util/strings.h"

namespace tarvik {

std::string LoggedName(const TransferLogRecord& record) {
  return UpperCase(ShortenPath(record.FileName()));
}

std::string LoggedDescription(const TransferLogRecord& record) {
  std::string description = TrimRight(record.Description());
  if (description.size() > kMaxDescription) description.resize(kMaxDescription);
  return description;
}

std::string LoggedDate(const TransferLogRecord& record) {
  return FormatDate("dd-nnn-yy", DateFromDMY(record.Day(), record.Month(), record.Year()));
}

std::string LoggedTime(const TransferLogRecord& record) {
  return FormatTime("hh:mm:ss", TimeFromHMS(record.Hours(), record.Minutes(), record.Seconds()));
}

DownloadEntry MakeEntry(const TransferLogRecord& record, const std::string& name,
                        const BoardPlaces& board) {
  DownloadEntry entry;
  entry.Date = LoggedDate(record);
  entry.Time = LoggedTime(record);
  entry.Path = name;
  entry.Host = board.HostPathOnBoard(name);
  // An empty host path is the sign that the name lies off the board, so both fields come from one
  // lookup.
  entry.OnBoard = !entry.Host.empty();
  return entry;
}

bool EntryFileSizeKB(const DownloadEntry& entry, int16_t& kb) {
  // Set before the early return, so a refused path cannot leave an old size behind.
  kb = 0;
  if (!entry.OnBoard) return false;
  return entry.Host.empty() ? FileSizeKB(entry.Path.str(), kb) : HostFileSizeKB(entry.Host, kb);
}

}  // namespace tarvik
