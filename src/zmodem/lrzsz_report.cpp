#include "zmodem/lrzsz_report.h"

#include <charconv>

namespace tarvik::zmodem {

namespace {

// The report's pieces: progress is rewritten in place with CR, so CR and LF both end one.
std::vector<std::string_view> Pieces(std::string_view report) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= report.size(); ++i) {
    // The extra turn at report.size() closes a last piece that has no line end; empty pieces, as
    // between CR and LF, are dropped.
    if (i == report.size() || report[i] == '\r' || report[i] == '\n') {
      if (i > start) pieces.push_back(report.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

// Searches anywhere in s, not just at its start, so the "sz: " before "skipped: " is passed over;
// on a miss s stays untouched.
bool TakePrefix(std::string_view& s, std::string_view prefix) {
  std::size_t at = s.find(prefix);
  if (at == std::string_view::npos) return false;
  s.remove_prefix(at + prefix.size());
  return true;
}

std::optional<uint64_t> TakeNumber(std::string_view& s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc()) return std::nullopt;
  s.remove_prefix(static_cast<std::size_t>(end - s.data()));
  return value;
}

// What lrzsz reports for a file whose sender gave no size.
constexpr uint64_t kSizeNotGiven = 2000000000;

// "N/ TOTAL": progress with the total; "N" alone: the end count.
void TakeCount(std::string_view rest, ReportedFile& file, bool count_alone_finishes) {
  auto done = TakeNumber(rest);
  if (!done) return;
  file.done = *done;
  if (!rest.empty() && rest.front() == '/') {
    rest.remove_prefix(1);
    if (auto total = TakeNumber(rest)) file.total = *total;
  } else if (count_alone_finishes) {
    file.finished = true;
  }
  if (TakePrefix(rest, "BPS:")) {
    if (auto rate = TakeNumber(rest)) file.bytes_per_second = *rate;
  }
  file.time_left.clear();
  if (TakePrefix(rest, "ETA ")) file.time_left = rest.substr(0, rest.find(' '));
  bool real_total = file.total && *file.total != kSizeNotGiven && *file.total >= file.done;
  if (!real_total) {
    file.total.reset();
    file.time_left.clear();
  }
}

ReportedFile Named(std::string_view name) {
  ReportedFile file;
  file.name = name;
  return file;
}

}  // namespace

std::vector<ReportedFile> ParseReceiveReport(std::string_view report) {
  std::vector<ReportedFile> files;
  for (std::string_view piece : Pieces(report)) {
    std::string_view rest = piece;
    if (TakePrefix(rest, "Receiving: ") || TakePrefix(rest, "ready to receive ")) {
      if (!files.empty()) files.back().finished = true;  // rz moves on only after a file is whole
      files.push_back(Named(rest));
    } else if (TakePrefix(rest, "file exists, skipped: ")) {
      if (!files.empty()) files.back().finished = true;
      files.push_back(Named(rest));
      files.back().skipped = true;
    } else if (!files.empty() && TakePrefix(rest, "Bytes received:")) {
      TakeCount(rest, files.back(), false);
    } else if (!files.empty() && piece.find("Transfer complete") != std::string_view::npos) {
      files.back().finished = true;
    }
  }
  return files;
}

std::vector<ReportedFile> ParseSendReport(std::string_view report) {
  std::vector<ReportedFile> files;
  for (std::string_view piece : Pieces(report)) {
    std::string_view rest = piece;
    if (TakePrefix(rest, "Sending: ")) {
      // YMODEM ends its batch with an empty name.
      if (!rest.empty()) files.push_back(Named(rest));
    } else if (piece.starts_with("Sending ") && piece.find(" blocks: ") != std::string_view::npos) {
      // sx names the file by the path it was given; sz and sb by its last component.
      rest = piece.substr(8, piece.find(" blocks: ") - 8);
      rest = rest.substr(0, rest.rfind(", "));
      files.push_back(Named(rest.substr(rest.rfind('/') + 1)));
    } else if (!files.empty() && TakePrefix(rest, "Bytes Sent:")) {
      TakeCount(rest, files.back(), true);
    } else if (!files.empty() && TakePrefix(rest, "skipped: ")) {
      files.back().skipped = true;
    } else if (TakePrefix(rest, "cannot open ")) {
      ReportedFile gone = Named(rest.substr(0, rest.rfind(": ")));
      gone.unopened = true;
      files.push_back(gone);
    }
  }
  return files;
}

}  // namespace tarvik::zmodem
