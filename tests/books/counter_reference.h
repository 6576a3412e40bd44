// The counter update spelled out the slow, plain way, for differential tests: the listing read
// line by line, each downloaded name's counter rule applied in order to the line as the rules
// before it left it, each line written back with CR LF, the end mark and all after it kept.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "books/counter_copy.h"
#include "books/counter_rule.h"

namespace tarvik::test {

// A line longer than `longest_judged` is judged by its head of that length, the rest of it
// following unchanged.
inline std::string RaisedByReference(std::string_view listing,
                                     const std::vector<std::string>& names,
                                     std::size_t longest_judged = kLongestJudgedLine) {
  std::string out;
  std::size_t at = 0;
  while (at < listing.size() && listing[at] != '\x1a') {
    std::size_t end = listing.find_first_of("\r\n\x1a", at);
    if (end == std::string_view::npos) end = listing.size();
    std::string line(listing.substr(at, std::min(end - at, longest_judged)));
    for (const std::string& name : names) {
      if (line.starts_with(name)) line = RaiseCounter(line);
    }
    out += line;
    if (end - at > longest_judged) {
      out += listing.substr(at + longest_judged, end - at - longest_judged);
    }
    out += "\r\n";
    at = end;
    if (at < listing.size() && listing[at] == '\r') ++at;
    else if (at < listing.size() && listing[at] == '\n') { ++at; continue; }
    else continue;
    if (at < listing.size() && listing[at] == '\n') ++at;
  }
  out += listing.substr(at);
  return out;
}

// A listing made to trip a line splitter: short lines of few letters, so names often match and
// are prefixes of each other, with every kind of line end, counters, now and then a line far
// longer than the rest and, if asked, an end mark.
inline std::string RandomListing(std::mt19937& random, std::size_t lines, bool end_marks) {
  static constexpr std::string_view kPieces[] = {
      "A", "AB", ".ZIP", " ", "[", "]", "9", "12", "99]", "\r\n", "\r", "\n", "\r\r\n", "\n\r"};
  std::string out;
  for (std::size_t i = 0; i < lines; ++i) {
    std::size_t length = random() % 16 == 0 ? random() % 400 : random() % 8;
    for (std::size_t k = 0; k < length; ++k) out += kPieces[random() % std::size(kPieces)];
    if (end_marks && random() % 300 == 0) out += '\x1a';
  }
  return out;
}

inline const std::vector<std::string>& RandomListingNames() {
  static const std::vector<std::string> names = {"A", "AB", "A.ZIP", "AB", "A"};
  return names;
}

}  // namespace tarvik::test
