#include "zmodem/text_log_notes.h"

#include "board/log_lines.h"
#include "platform/os/local_time.h"
#include "util/date_time.h"
#include "util/run_end.h"
#include "util/text_file_append.h"

namespace tarvik::zmodem {

void TextLogNotes::Note(std::string_view dos_path, std::string_view what) {
  if (path_.empty()) return;
  LocalDateTime now = LocalNow();
  std::string date = FormatDMY("dd-nnn-yy", static_cast<int16_t>(now.day),
                               static_cast<int16_t>(now.month), static_cast<int16_t>(now.year));
  std::string time = FormatTime(
      "hh:mm:ss", TimeFromHMS(static_cast<uint8_t>(now.hours), static_cast<uint8_t>(now.minutes),
                              static_cast<uint8_t>(now.seconds)));
  std::string line = TextLogLine(date, time, dos_path, what, kZmodemTextLogEnd);
  try {
    // The text log is shared with the doors of other nodes: the note goes in whole, under
    // its lock.
    TextAppender log;
    if (TextAppender::Open(path_, WhenMissing::kCreate, &log) != kDosOk) return;
    log.WriteLine(line);
    log.Close();
  } catch (const RunFailure&) {
    // A full disk or a failing write loses the note, nothing else.
  }
}

}  // namespace tarvik::zmodem
