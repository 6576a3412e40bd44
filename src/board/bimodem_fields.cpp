/*
 * Reads two text settings out of a binary configuration and puts them back, each in a fixed
 * 80-byte field. Raw bytes, taken from an open file or cut from one held in memory, go through
 * SettingFieldText, which finds where the text ends, and then through UploadDirectoryFrom or
 * TextLogFileFrom, which trim it. For writing, SettingFieldProblem has to have passed each value
 * first, since WithBiModemSettings copies without checking lengths.
 */
#include "board/bimodem_fields.h"

#include <algorithm>
#include <vector>

#include "util/record_file.h"
#include "util/strings.h"

namespace tarvik {

namespace {

// One less than the field, so that a stored text still has a NUL after it.
constexpr std::size_t kFieldTextCapacity = 79;

// The bytes from `offset` up to the field's end; a file that ends sooner ends the field there,
// as a NUL would.
std::vector<uint8_t> ReadFieldBytes(RecordFile& cfg, std::size_t offset) {
  std::vector<uint8_t> bytes;
  cfg.Seek(offset);
  uint8_t byte = 0;
  // The ending space or NUL is kept in the result; SettingFieldText drops it.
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

std::span<const uint8_t> SettingFieldIn(std::span<const uint8_t> file, std::size_t offset) {
  // Tested first because the subtraction below would wrap around for an offset past the end. A
  // 250-byte file gives 49 bytes at offset 201.
  if (offset >= file.size()) return {};
  return file.subspan(offset, std::min(kSettingFieldSize, file.size() - offset));
}

std::string SettingFieldText(std::span<const uint8_t> field) {
  std::string text;
  for (std::size_t i = 0; i < field.size() && i < kSettingFieldSize; ++i) {
    uint8_t byte = field[i];
    if (byte == ' ' || byte == 0) break;
    // With 80 bytes and no ending among them, the last one is dropped.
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

std::string SettingFieldProblem(std::string_view value) {
  if (value.size() > kFieldTextCapacity) return "longer than 79 characters";
  for (char c : value) {
    // Unsigned, so that bytes of 0x80 and up do not count as negative and get refused as control
    // characters.
    auto byte = static_cast<uint8_t>(c);
    if (byte == ' ') return "holds a space, where the field would end";
    if (byte < ' ' || byte == 0x7F) return "holds a control character";
  }
  return {};
}

std::vector<uint8_t> WithBiModemSettings(std::vector<uint8_t> bytes, const BiModemSettings& s) {
  // 201 + 80 = 281 bytes hold both fields; a longer file keeps its length.
  if (bytes.size() < kTextLogOffset + kSettingFieldSize) {
    bytes.resize(kTextLogOffset + kSettingFieldSize, 0);
  }
  auto put = [&](std::size_t offset, const std::string& value) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), kSettingFieldSize, 0);
    std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  };
  put(kUploadDirectoryOffset, s.upload_directory);
  put(kTextLogOffset, s.text_log_file);
  return bytes;
}

BiModemSettings ReadBiModemSettingsFrom(RecordFile& cfg) {
  BiModemSettings s;
  s.upload_directory =
      UploadDirectoryFrom(SettingFieldText(ReadFieldBytes(cfg, kUploadDirectoryOffset)));
  s.text_log_file = TextLogFileFrom(SettingFieldText(ReadFieldBytes(cfg, kTextLogOffset)));
  return s;
}

}  // namespace tarvik
