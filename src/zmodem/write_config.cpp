#include "zmodem/write_config.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "board/bimodem_fields.h"
#include "platform/files/file.h"
#include "util/record_file.h"
#include "zmodem/refusal.h"

namespace tarvik::zmodem {

namespace {

// What the file holds now: nothing when it does not exist yet.
std::optional<std::vector<uint8_t>> ExistingBytes(const std::string& path) {
  RecordFile cfg;
  DosError rc = RecordFile::Open(path, 1, OpenMode::kRead, &cfg);
  if (rc == kDosFileNotFound) return std::vector<uint8_t>{};
  if (rc != kDosOk) return std::nullopt;
  std::vector<uint8_t> bytes = cfg.ReadRest();
  cfg.Close();
  return bytes;
}

// The new bytes go beside the file and replace it in one rename, so a file of the DOS
// program is never left half written.
DosError WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string next = path + "~";
  RecordFile out;
  DosError rc = RecordFile::Open(next, 1, OpenMode::kCreate, &out);
  if (rc != kDosOk) return rc;
  out.WriteBytes(bytes);
  out.Sync();
  out.Close();
  return RenameReplacing(next, path);
}

}  // namespace

int WriteConfigFile(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    return Refuse("usage: tarvik-zmodem --write-config FILE UPLOAD-DIR TEXT-LOG");
  }
  const std::string& path = args[0];
  BiModemSettings wanted{args[1], args[2]};
  if (UploadDirectoryFrom(wanted.upload_directory).empty()) {
    return Refuse("the upload directory must not be empty");
  }
  const std::pair<const char*, const std::string*> fields[] = {
      {"the upload directory", &wanted.upload_directory}, {"the text log", &wanted.text_log_file}};
  for (const auto& [what, value] : fields) {
    std::string problem = SettingFieldProblem(*value);
    if (!problem.empty()) return Refuse(std::string(what) + " " + problem + ": " + *value);
  }
  auto bytes = ExistingBytes(path);
  if (!bytes) return Refuse("cannot read " + path);
  if (DosError rc = WriteWhole(path, WithBiModemSettings(*bytes, wanted)); rc != kDosOk) {
    return Refuse("cannot write " + path + " (DOS error " + std::to_string(rc) + ")");
  }
  // Read back as the door reads it, and said as the door will take it.
  RecordFile cfg;
  if (RecordFile::Open(path, 1, OpenMode::kRead, &cfg) != kDosOk) {
    return Refuse("cannot read " + path + " back");
  }
  BiModemSettings read = ReadBiModemSettingsFrom(cfg);
  cfg.Close();
  std::printf("%s: upload directory %s, text log %s\n", path.c_str(),
              read.upload_directory.c_str(),
              read.text_log_file.empty() ? "none" : read.text_log_file.c_str());
  return 0;
}

}  // namespace tarvik::zmodem
