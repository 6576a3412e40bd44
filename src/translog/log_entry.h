// How one transfer-log record becomes a list entry: the name in 8.3 upper case, the date and
// time as text, the description trimmed and cut.
#pragma once

#include <cstdint>
#include <string>

#include "board/transfer_lists.h"
#include "board/transfer_log_record.h"
#include "platform/files/board_path.h"

namespace tarvik {

inline constexpr std::size_t kMaxDescription = 45;

// The record's file name, every component cut to 8.3 and upper-cased.
std::string LoggedName(const TransferLogRecord& record);

// The record's description without trailing blanks, then cut to 45 characters (so a 45th
// character that is a blank stays).
std::string LoggedDescription(const TransferLogRecord& record);

// The record's date as "dd-nnn-yy" (blanks for no valid date) and its time as "hh:mm:ss".
std::string LoggedDate(const TransferLogRecord& record);
std::string LoggedTime(const TransferLogRecord& record);

// Date, time and the given path, and whether (and where) it is on
// the board.
DownloadEntry MakeEntry(const TransferLogRecord& record, const std::string& name,
                        const BoardPlaces& board);

// The entry's file looked up as FileSizeKB does, but only where the caller's side may name
// files: a path off the board is a file that is not found (kb becomes 0).
bool EntryFileSizeKB(const DownloadEntry& entry, int16_t& kb);

}  // namespace tarvik
