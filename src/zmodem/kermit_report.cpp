/*
 * Turns gkermit's debug log into per-file results by matching line prefixes. The same prefixes
 * decide which lines are worth keeping and which ones the parsers act on, so a new one must be
 * added to both. Each parser walks the log in order, opens an entry at a name line and lets later
 * lines change only the latest entry.
 */
#include "zmodem/kermit_report.h"

namespace tarvik::zmodem {

namespace {

constexpr std::string_view kSendName = "sfile filnam [";
constexpr std::string_view kSendEnd = "seof [";
constexpr std::string_view kAck = "input[Y]";
constexpr std::string_view kReceiveName = "rcvfil filename [";
constexpr std::string_view kReceiveEnd = "zcloso(";

std::vector<std::string_view> Lines(std::string_view report) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    if (end == std::string_view::npos) end = report.size();
    lines.push_back(report.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The name in "PREFIX[NAME]" and what follows; nothing when the line does not close it, as
// a name holding a line break does not.
std::optional<std::string_view> Bracketed(std::string_view line, std::string_view prefix,
                                          std::string_view* after = nullptr) {
  std::size_t close = line.rfind(']');
  if (close == std::string_view::npos || close < prefix.size()) return std::nullopt;
  if (after) *after = line.substr(close + 1);
  return line.substr(prefix.size(), close - prefix.size());
}

ReportedFile Uncounted(std::string_view name) {
  ReportedFile file;
  // Without a '/', rfind gives npos and adding 1 wraps to 0, so the whole name stays.
  file.name = name.substr(name.rfind('/') + 1);
  file.counted = false;
  return file;
}

}  // namespace

bool IsKermitReportLine(std::string_view line) {
  for (std::string_view p : {kSendName, kSendEnd, kAck, kReceiveName, kReceiveEnd}) {
    if (line.starts_with(p)) return true;
  }
  return false;
}

std::vector<ReportedFile> ParseKermitReceiveReport(std::string_view report) {
  std::vector<ReportedFile> files;
  bool named = false;  // the file in progress has a name the log closed
  for (std::string_view line : Lines(report)) {
    if (line.starts_with(kReceiveName)) {
      auto name = Bracketed(line, kReceiveName);
      named = name.has_value();
      // A name the log did not close still gets an entry, with an empty name, so its end line
      // cannot finish the file before it.
      files.push_back(Uncounted(name.value_or(std::string_view())));
    } else if (line.starts_with(kReceiveEnd) && !files.empty() && named) {
      std::string_view rest = line.substr(kReceiveEnd.size());
      // For a.txt the rest must begin "a.txt) cx = 0 "; whatever the result, the name is then
      // spent and a second close line changes nothing.
      std::string expected = files.back().name + ") cx = 0 ";
      files.back().finished = rest.starts_with(expected);
      named = false;
    }
  }
  return files;
}

std::vector<ReportedFile> ParseKermitSendReport(std::string_view report) {
  std::vector<ReportedFile> files;
  bool at_end = false;  // the file's end went out whole; the receiver's answer is next
  for (std::string_view line : Lines(report)) {
    if (line.starts_with(kSendName)) {
      files.push_back(Uncounted(Bracketed(line, kSendName).value_or(std::string_view())));
      at_end = false;
    } else if (line.starts_with(kSendEnd) && !files.empty()) {
      // Acknowledgements answer earlier packets too, so only one after "seof []" counts; "seof
      // [D]" leaves at_end false and the file unfinished.
      at_end = line.starts_with("seof []");
    } else if (line.starts_with(kAck) && at_end) {
      files.back().finished = true;
      at_end = false;
    }
  }
  return files;
}

}  // namespace tarvik::zmodem
