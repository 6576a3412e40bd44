#include "board/bimodem_fields.h"

#include <vector>

#include "util/record_file.h"
#include "util/strings.h"

namespace tarvik {

namespace {

constexpr std::size_t kFieldTextCapacity = 79;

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

void PutSettingField(std::span<uint8_t> cfg, std::size_t offset, std::string_view text) {
  text = text.substr(0, kFieldTextCapacity);
  for (std::size_t i = 0; i < kSettingFieldSize && offset + i < cfg.size(); ++i) {
    cfg[offset + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
  }
}

std::string SettingFieldText(std::span<const uint8_t> field) {
  std::string text;
  for (std::size_t i = 0; i < field.size() && i < kSettingFieldSize; ++i) {
    uint8_t byte = field[i];
    if (byte == ' ' || byte == 0) break;
    if (text.size() < kFieldTextCapacity) text.push_back(static_cast<char>(byte));
  }
  return text;
}

std::string UploadDirectoryFrom(std::string_view field_text) {
  std::string dir = TrimRight(field_text);
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

std::string TextLogFileFrom(std::string_view field_text) {
  return TrimRight(field_text);
}

BiModemSettings ReadBiModemSettingsFrom(RecordFile& cfg) {
  BiModemSettings s;
  s.upload_directory =
      UploadDirectoryFrom(SettingFieldText(ReadFieldBytes(cfg, kUploadDirectoryOffset)));
  s.text_log_file = TextLogFileFrom(SettingFieldText(ReadFieldBytes(cfg, kTextLogOffset)));
  return s;
}

}  // namespace tarvik
