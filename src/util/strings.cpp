#include "util/strings.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tarvik {

namespace {

constexpr std::size_t kTextCapacity = 255;
constexpr std::size_t kComponentCapacity = 64;

std::string_view AsText(std::string_view s) {
  return s.substr(0, kTextCapacity);
}

bool IsIn(const CharSet& set, char c) {
  return set.test(static_cast<uint8_t>(c));
}

bool IsPathDelimiter(char c) {
  return c == '\0' || c == ':' || c == '\\';
}

// Capitals for 0x81..0xA7. Letters with a capital in the code page take it; the others
// lose their accent.
constexpr uint8_t kAccentFirst = 0x81;
constexpr std::array<uint8_t, 0xA7 - 0x81 + 1> kAccentCapitals = {
    0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80,  // 81..87: u e a a a a c
    0x45, 0x45, 0x45, 0x49, 0x49, 0x49,        // 88..8D: e e e i i i
    0x8E, 0x8F, 0x90, 0x92, 0x92,              // 8E..92: A A E ae AE
    0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59,        // 93..98: o o o u u y
    0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,  // 99..9F: unchanged
    0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5,        // A0..A5: a i o u n N
    0x41, 0x4F,                                // A6..A7: ordinal a and o
};

}  // namespace

CharSet SpaceSet() {
  CharSet set;
  set.set(' ');
  return set;
}

std::string TrimRight(std::string_view s) {
  std::string out(AsText(s));
  while (!out.empty() && static_cast<uint8_t>(out.back()) <= ' ') out.pop_back();
  return out;
}

int WordStart(int n, std::string_view s, const CharSet& delims) {
  s = AsText(s);
  int count = 0;
  std::size_t i = 0;
  while (i < s.size() && count != n) {
    while (i < s.size() && IsIn(delims, s[i])) ++i;
    if (i < s.size()) ++count;
    if (count == n) return static_cast<int>(i) + 1;
    while (i < s.size() && !IsIn(delims, s[i])) ++i;
  }
  return 0;
}

std::string WordAt(int n, std::string_view s, const CharSet& delims) {
  s = AsText(s);
  int start = WordStart(n, s, delims);
  if (start == 0) return {};
  std::size_t end = static_cast<std::size_t>(start) - 1;
  while (end < s.size() && !IsIn(delims, s[end])) ++end;
  return std::string(s.substr(static_cast<std::size_t>(start) - 1, end - (start - 1)));
}

char UpCaseChar(char c) {
  auto code = static_cast<uint8_t>(c);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - ('a' - 'A'));
  if (code >= kAccentFirst && code < kAccentFirst + kAccentCapitals.size()) {
    return static_cast<char>(kAccentCapitals[code - kAccentFirst]);
  }
  return c;
}

std::string UpperCase(std::string_view s) {
  std::string out(AsText(s));
  for (char& c : out) c = UpCaseChar(c);
  return out;
}

std::string CleanLineText(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\0' || c == '\x1A') c = ' ';
  }
  return out;
}

std::string EscapedControls(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : s) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= ' ' && byte != 0x7F) {
      out.push_back(c);
      continue;
    }
    out += "\\x";
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
  }
  return out;
}

std::string ShortenName(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::string(name.substr(0, kDosNameWidth));
  std::string out(name.substr(0, std::min(dot, kDosNameWidth)));
  out += name.substr(dot, 1 + kDosExtensionWidth);
  return out;
}

// Works from the end: each component is cut to 64 characters before its dot is sought, so
// a dot far into an overlong component is not seen.
std::string ShortenPath(std::string_view path) {
  std::string_view w = AsText(path);
  std::string result;
  std::size_t end = w.size();
  while (true) {
    std::size_t i = end;  // count of characters before the component
    while (i > 0 && !IsPathDelimiter(w[i - 1])) --i;
    std::string_view component = w.substr(i, end - i).substr(0, kComponentCapacity);
    result.insert(0, ShortenName(component));
    if (i == 0) return result;
    result.insert(result.begin(), w[i - 1]);
    end = i - 1;
  }
}

}  // namespace tarvik
