/*
 * Builds the indented text of a board file's view and makes bytes from the file fit to print.
 * ShownFile gathers lines in one string in the order of the calls, so a Detail must follow the Add
 * it explains. Problem also sets the damaged flag, which nothing here clears. The adding methods
 * escape nothing: callers pass file bytes through Quoted or Escaped first.
 */
#include "show/shown_file.h"

#include <cstdint>
#include <cstdio>

namespace tarvik {

namespace {

// A backslash before an "x" is escaped so that text in the file can't pass for an escape: \x41
// comes out as \x5Cx41.
bool ShownAsIs(std::string_view bytes, std::size_t i) {
  auto byte = static_cast<uint8_t>(bytes[i]);
  if (byte < 0x20 || byte >= 0x7F || byte == '"') return false;
  return byte != '\\' || i + 1 == bytes.size() || bytes[i + 1] != 'x';
}

}  // namespace

std::string Escaped(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (ShownAsIs(bytes, i)) {
      out.push_back(bytes[i]);
      continue;
    }
    // Room for the backslash, the x, two digits and the closing NUL.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<uint8_t>(bytes[i]));
    out += hex;
  }
  return out;
}

std::string Quoted(std::string_view bytes) {
  std::string out(1, '"');
  out += Escaped(bytes);
  out += '"';
  return out;
}

std::string FlagBytesText(const std::array<uint8_t, 4>& flags) {
  std::string text;
  for (uint8_t f : flags) {
    if (!text.empty()) text += ' ';
    text += std::to_string(f);
  }
  return text;
}

std::string ShortFileText(std::size_t bytes) {
  return bytes == 0 ? std::string("empty") : "only " + std::to_string(bytes) + " bytes";
}

void ShownFile::Add(std::string_view line) {
  text_.append("  ").append(line).append("\n");
}

void ShownFile::Prose(std::string_view text) {
  constexpr std::size_t kWidth = 96;
  std::string line;
  while (!text.empty()) {
    std::size_t space = text.find(' ');
    std::string_view word = text.substr(0, space);
    // The 1 is the space before the word. Add's indent of two is not counted, and a word longer
    // than the width gets a line of its own, unbroken.
    if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
      Add(line);
      line.clear();
    }
    line.append(line.empty() ? "" : " ").append(word);
    text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
  }
  if (!line.empty()) Add(line);
}

void ShownFile::Detail(std::string_view line) {
  text_.append("      ").append(line).append("\n");
}

void ShownFile::Problem(std::string_view what) {
  damaged_ = true;
  text_.append("  PROBLEM: ").append(what).append("\n");
}

}  // namespace tarvik
