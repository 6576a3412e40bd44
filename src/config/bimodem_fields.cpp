/*
 * Cuts two text settings out of the raw bytes of the settings file, each from its own offset up to
 * the first space or zero byte. A file that ends early gives a shortened or empty text instead of
 * an error.
 */
#include "config/bimodem_fields.h"

#include <algorithm>

#include "util/strings.h"

namespace tarvik {

namespace {

constexpr std::size_t kFieldTextCapacity = 79;

std::span<const uint8_t> FieldAt(std::span<const uint8_t> file, std::size_t offset) {
  if (offset >= file.size()) return {};
  // The subtraction cannot wrap, because offset is below the file's size here.
  return file.subspan(offset, std::min(kSettingFieldSize, file.size() - offset));
}

}  // namespace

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
  // Takes off one closing backslash at most: "C:\UP\" gives "C:\UP".
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

std::string TextLogFileFrom(std::string_view field_text) {
  return TrimRight(field_text);
}

BiModemSettings BiModemSettingsFrom(std::span<const uint8_t> file) {
  return {UploadDirectoryFrom(SettingFieldText(FieldAt(file, kUploadDirectoryOffset))),
          TextLogFileFrom(SettingFieldText(FieldAt(file, kTextLogOffset)))};
}

}  // namespace tarvik
