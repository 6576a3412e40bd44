#include "translog/log_entry.h"

#include "util/date_time.h"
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

DownloadEntry MakeEntry(const TransferLogRecord& record, const std::string& name) {
  DownloadEntry entry;
  entry.Date = FormatDate("dd-nnn-yy", DateFromDMY(record.Day(), record.Month(), record.Year()));
  entry.Time =
      FormatTime("hh:mm:ss", TimeFromHMS(record.Hours(), record.Minutes(), record.Seconds()));
  entry.Path = name;
  return entry;
}

}  // namespace tarvik
