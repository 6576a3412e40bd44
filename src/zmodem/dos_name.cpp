/*
 * Turns a sender's file name into a capital 8.3 DOS name and tests names against that form.
 * DosNameFor does the conversion, and IsDosName calls it to see whether anything but case would
 * change. NumberedDosName makes variants of a converted name, while IsRequestableName judges a raw
 * name without converting it.
 */
#include "zmodem/dos_name.h"

#include <string_view>

#include "util/strings.h"

namespace tarvik::zmodem {

namespace {

constexpr std::string_view kDosPunctuation = "$%'-_@~`!(){}^#&";

// The character as it goes into a DOS name; 0 when it is dropped.
char DosChar(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  if (kDosPunctuation.find(c) != std::string_view::npos) return c;
  if (c == ' ') return 0;
  return '_';
}

// Dropped dots and spaces do not use up the width, so later characters move up into their place.
std::string DosPart(std::string_view part, std::size_t width) {
  std::string out;
  for (char c : part) {
    if (out.size() == width) break;
    if (c == '.') continue;
    if (char d = DosChar(c)) out.push_back(d);
  }
  return out;
}

// DOS opens a device, not a file, for these names whatever the extension.
bool IsDeviceName(const std::string& base) {
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  for (std::string_view d : kDevices) {
    if (base == d) return true;
  }
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string DosNameFor(std::string_view sender_name) {
  std::size_t slash = sender_name.find_last_of("/\\");
  if (slash != std::string_view::npos) sender_name.remove_prefix(slash + 1);
  while (!sender_name.empty() && sender_name.front() == '.') sender_name.remove_prefix(1);
  // Only the last dot parts the extension; "a.tar.gz" becomes "ATAR.GZ".
  std::size_t dot = sender_name.rfind('.');
  std::string base = DosPart(sender_name.substr(0, dot), kDosNameWidth);
  std::string ext =
      dot == std::string_view::npos ? "" : DosPart(sender_name.substr(dot + 1), kDosExtensionWidth);
  if (base.empty()) base = "NONAME";
  // The longest device name has six characters, so the added underscore still fits in eight.
  if (IsDeviceName(base)) base += "_";
  return ext.empty() ? base : base + "." + ext;
}

std::string NumberedDosName(std::string_view dos_name, int n) {
  std::size_t dot = dos_name.find('.');
  std::string_view base = dos_name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? "" : dos_name.substr(dot);
  std::string tail(1, '~');
  tail += std::to_string(n);
  // The number takes its room from the end of the base: "LONGNAME.TXT" with 12 keeps five
  // characters and gives "LONGN~12.TXT".
  std::size_t keep = tail.size() >= kDosNameWidth ? 0 : kDosNameWidth - tail.size();
  return std::string(base.substr(0, keep)) + tail + std::string(ext);
}

bool IsDosName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  // An empty name fails here because it converts to "NONAME", and "CON" fails because it converts
  // to "CON_".
  return DosNameFor(name) == upper;
}

bool IsRequestableName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name) {
    // Unsigned, so that bytes above 127 pass; as negative values they would count as control
    // characters.
    auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || b < 32 || b == 127) return false;
  }
  return true;
}

}  // namespace tarvik::zmodem
