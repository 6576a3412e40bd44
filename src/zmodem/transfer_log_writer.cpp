/*
 * Turns each settled file into one stamped record and reports success only when that record is on
 * disk. Create has to succeed before the first Add, since both work on the same open file.
 */
#include "zmodem/transfer_log_writer.h"

#include "board/transfer_log_record.h"
#include "platform/os/local_time.h"

namespace tarvik::zmodem {

DosError TransferLogWriter::Create(std::string_view dos_path) {
  return File::Open(dos_path, OpenMode::kCreate, &file_);
}

bool TransferLogWriter::Add(char direction, std::string_view dos_path, char status) {
  LocalDateTime now = LocalNow();
  TransferLogRecord r;
  r.SetDate(static_cast<uint8_t>(now.day), static_cast<uint8_t>(now.month),
            static_cast<int16_t>(now.year));
  r.SetTime(static_cast<uint8_t>(now.hours), static_cast<uint8_t>(now.minutes),
            static_cast<uint8_t>(now.seconds));
  r.SetDirection(direction);
  r.SetFileName(dos_path);
  r.SetStatus(status);
  // Sync runs only after a full write; a failure of either returns false.
  return file_.Write(r.bytes().data(), r.bytes().size()) == kDosOk && file_.Sync() == kDosOk;
}

}  // namespace tarvik::zmodem
