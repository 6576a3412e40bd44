#include "config/bimodem_settings.h"

#include <vector>

#include "run/console.h"
#include "run/run_state.h"
#include "util/record_file.h"
#include "util/run_end.h"

namespace tarvik {

namespace {

// The bytes from `offset` up to the field's end; a file that ends sooner ends the field there,
// as a NUL would.
std::vector<uint8_t> ReadFieldBytes(RecordFile& cfg, std::size_t offset) {
  std::vector<uint8_t> bytes;
  cfg.Seek(offset);
  uint8_t byte = 0;
  while (bytes.size() < kSettingFieldSize && cfg.TryRead(std::span<uint8_t>(&byte, 1))) {
    bytes.push_back(byte);
    if (byte == ' ' || byte == 0) break;
  }
  return bytes;
}

}  // namespace

void ReadBiModemSettings() {
  ConsoleGotoXY(1, 1);
  ConsoleWrite("Reading BiModem.Cfg     ");
  RecordFile cfg;
  if (RecordFile::Open(g_run.BiModemConfigFile, 1, OpenMode::kRead, &cfg) != kDosOk) {
    ConsoleWriteLine(g_run.BiModemConfigFile.str() + " File NOT found!");
    EndRun();
  }
  g_run.UploadDirectory =
      UploadDirectoryFrom(SettingFieldText(ReadFieldBytes(cfg, kUploadDirectoryOffset)));
  g_run.TextLogFile = TextLogFileFrom(SettingFieldText(ReadFieldBytes(cfg, kTextLogOffset)));
  cfg.Close();
}

}  // namespace tarvik
