/*
 * Turns scenario text into a Scenario, line by line. ParseScenario cuts the lines and skips blanks
 * and comments; ParseLine picks the kind from the first field and stores the values. Records and
 * files add up in the order given, while a repeated exit, kill, delay or logbytes replaces the
 * earlier value. The first line that is refused ends the parse, and what was gathered so far is
 * dropped.
 */
#include "scenario.h"

#include <charconv>
#include <cstdlib>

namespace tarvik::sim {
namespace {

// Splits at '|' into at most `max_fields` fields; the last keeps any further '|'.
std::vector<std::string_view> Fields(std::string_view line, std::size_t max_fields) {
  // The result has at least one field, since a line without a bar comes back whole.
  std::vector<std::string_view> out;
  while (out.size() + 1 < max_fields) {
    std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) break;
    out.push_back(line.substr(0, bar));
    line.remove_prefix(bar + 1);
  }
  out.push_back(line);
  return out;
}

// Accepts s only if all of it is a number within lo and hi: "12a", " 12" and "+12" are refused.
// *out is left alone on failure.
template <typename T>
bool Number(std::string_view s, T lo, T hi, T* out) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Expects the word "record" in f[0] and single characters for direction and status. The number
// ranges match the types of the casts below, not a calendar, so no value changes in a cast but
// month 13 passes.
bool ParseRecord(const std::vector<std::string_view>& f, TransferLogRecord* out) {
  if (f.size() != 11 || f[1].size() != 1 || f[2].size() != 1) return false;
  TransferLogRecord r;
  int day = 0, month = 0, hours = 0, minutes = 0, seconds = 0, year = 0;
  if (!Number(f[3], 0, 255, &day) || !Number(f[4], 0, 255, &month) ||
      !Number(f[5], -32768, 32767, &year) || !Number(f[6], 0, 255, &hours) ||
      !Number(f[7], 0, 255, &minutes) || !Number(f[8], 0, 255, &seconds)) {
    return false;
  }
  r.SetDate(static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<int16_t>(year));
  r.SetTime(static_cast<uint8_t>(hours), static_cast<uint8_t>(minutes),
            static_cast<uint8_t>(seconds));
  r.SetDirection(f[1][0]);
  r.SetFileName(f[9]);
  r.SetStatus(f[2][0]);
  r.SetDescription(f[10]);
  *out = r;
  return true;
}

bool ParseLine(std::string_view line, Scenario* s) {
  std::size_t bar = line.find('|');
  std::string_view kind = line.substr(0, bar);
  if (kind == "record") {
    TransferLogRecord r;
    if (!ParseRecord(Fields(line, 11), &r)) return false;
    s->records.push_back(r);
    return true;
  }
  if (kind == "nolog") {
    s->no_log = true;
    // Nothing may follow the word, so "nolog|1" is refused.
    return line == "nolog";
  }
  // Three fields at most lets the two-field kinds notice a surplus one: "exit|1|2" gives three and
  // fails the size test below.
  std::vector<std::string_view> f = Fields(line, 3);
  if (kind == "file") {
    FileToCreate file{std::string(f.size() > 1 ? f[1] : ""), 0};
    if (f.size() != 3 || file.dos_path.empty() ||
        !Number<uint64_t>(f[2], 0, 1ull << 40, &file.size)) {
      return false;
    }
    s->files.push_back(file);
    return true;
  }
  if (f.size() != 2) return false;
  if (kind == "exit") return Number(f[1], 0, 255, &s->exit_code);
  if (kind == "kill") return Number(f[1], 1, 64, &s->kill_signal);
  if (kind == "logbytes") {
    uint64_t n = 0;
    if (!Number<uint64_t>(f[1], 0, 1ull << 40, &n)) return false;
    // An optional, so that logbytes|0 differs from no such line: it still asks for a log, an empty
    // one.
    s->log_bytes = n;
    return true;
  }
  if (kind == "delay") {
    // strtod needs a terminating zero, which a view into the text does not have.
    std::string value(f[1]);
    char* end = nullptr;
    s->delay_seconds = std::strtod(value.c_str(), &end);
    // Text left after the number, as in "1.5s", is refused, and so is nan, which fails the
    // comparison.
    return !value.empty() && *end == '\0' && s->delay_seconds >= 0;
  }
  return false;
}

}  // namespace

std::optional<Scenario> ParseScenario(std::string_view text, std::string* error) {
  Scenario s;
  int number = 0;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    // Counted before any line is skipped, so the number in the error matches the line in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // '#' counts in the first column alone. The blank test comes first, which keeps front() from
    // being called on an empty line.
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;
    if (!ParseLine(line, &s)) {
      *error = "scenario line " + std::to_string(number) + " not understood: " + std::string(line);
      return std::nullopt;
    }
  }
  return s;
}

}  // namespace tarvik::sim
