// The two settings taken from the transfer program's binary configuration file, its upload
// directory and the path of its own text log, as plain rules over its bytes: the door, its
// set-up check and the transfer program read them the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

inline constexpr std::size_t kUploadDirectoryOffset = 121;
inline constexpr std::size_t kTextLogOffset = 201;
inline constexpr std::size_t kSettingFieldSize = 80;

// A field's text from the bytes found at its offset (at most 80 are looked at; fewer when
// the file ends early): it ends at a space or a NUL, and keeps at most 79 characters.
std::string SettingFieldText(std::span<const uint8_t> field);

// Trailing blanks go, then one trailing backslash, so that file names can be appended.
std::string UploadDirectoryFrom(std::string_view field_text);
// Trailing blanks go; an empty path turns the text log off.
std::string TextLogFileFrom(std::string_view field_text);

// For a program that writes the file (the demo board's generator): the text at a field's
// offset, at most 79 characters, the rest of the field NUL bytes.
void PutSettingField(std::span<uint8_t> cfg, std::size_t offset, std::string_view text);

struct BiModemSettings {
  std::string upload_directory;
  std::string text_log_file;
};

// Why `value` cannot be stored in a field so that the reading above gives it back (more than
// 79 characters, a space or a control character); empty when it fits.
std::string SettingFieldProblem(std::string_view value);

// The configuration file's bytes with both fields set: `bytes` (what the file held, perhaps
// nothing) grown with NULs to hold them, each value followed by NULs to its field's end, and
// every other byte as it was. Both values must fit.
std::vector<uint8_t> WithBiModemSettings(std::vector<uint8_t> bytes, const BiModemSettings& s);

// The bytes of the field at `offset` in a whole file: 80, or as many as the file has there.
std::span<const uint8_t> SettingFieldIn(std::span<const uint8_t> file, std::size_t offset);

class RecordFile;
// Both settings from the open file (a file of one-byte records).
BiModemSettings ReadBiModemSettingsFrom(RecordFile& cfg);

}  // namespace tarvik
