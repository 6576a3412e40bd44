// Files.BBS and PFiles.BBS: each line's name, counter and description as the counter update
// reads them, and what a download makes of a line that has no counter. The update matches a
// line by a plain prefix test against the downloaded file's name, which is booked in capitals.
#include <string>

#include "board/listing_line.h"
#include "books/counter_rule.h"
#include "show/board_views.h"
#include "show/text_lines.h"
#include "util/strings.h"
#include "util/text_file_append.h"

namespace tarvik {

namespace {

struct ListedLine {
  std::string_view name;  // up to the first space
  std::string_view description;
};

std::string_view AfterSpaces(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  return at == std::string_view::npos ? std::string_view{} : text.substr(at);
}

ListedLine Split(std::string_view line, bool counter) {
  ListedLine parts;
  parts.name = line.substr(0, line.find(' '));
  std::string_view rest = line.substr(parts.name.size());
  if (counter) {
    std::size_t close = line.find(']', kCounterCountAt);
    rest = close == std::string_view::npos ? std::string_view{} : line.substr(close + 1);
  }
  parts.description = AfterSpaces(rest);
  return parts;
}

std::string NameText(std::string_view name) {
  return name.empty() ? std::string("no name") : "name " + Quoted(name);
}

void ShowCounted(std::string_view line, ShownFile& out) {
  std::optional<int64_t> count = ListedCount(line);
  ListedLine parts = Split(line, count.has_value());
  std::string detail = NameText(parts.name) + ", ";
  if (count) {
    detail += "counter " + std::to_string(*count);
  } else {
    detail += "no counter";
  }
  detail += ", description " + Quoted(parts.description);
  out.Detail(detail);
  if (parts.name.empty()) {
    out.Detail("a line that begins with a space or is empty matches no download");
    return;
  }
  if (UpperCase(parts.name) != parts.name) {
    out.Detail(
        "the name has small letters: a download is booked in capitals, so none matches "
        "this line");
    return;
  }
  if (count) {
    out.Detail("a download of it makes the line " + Quoted(RaiseCounter(line)));
    return;
  }
  std::string why = line.size() <= kCounterBracketAt
                        ? "the line ends before column 14"
                        : "column 14 holds " + Quoted(line.substr(kCounterBracketAt, 1)) +
                              (line.size() > kCounterCountAt && line[kCounterCountAt] == '['
                                   ? ", and a \"[\" in column 15 is no counter"
                                   : "");
  out.Detail("no \"[\" in column 14 (" + why + "): a download inserts [1] there, making the line " +
             Quoted(RaiseCounter(line)));
}

void ShowPrivate(std::string_view line, ShownFile& out) {
  ListedLine parts = Split(line, false);
  out.Detail(NameText(parts.name) + ", description " + Quoted(parts.description));
}

// Lines appended by an upload go in the place of an end mark among the last 128 bytes, and
// after the last byte otherwise: past an earlier mark, where no reader sees them.
void ShowEndMark(const EndMark& mark, bool counted, ShownFile& out) {
  if (mark.rest.empty()) return;
  std::size_t after = mark.rest.size() - 1;
  out.Add("an end mark (0x1A) at byte " + std::to_string(mark.at) + " ends the lines; " +
          std::to_string(after) + " bytes follow it" +
          (counted ? ", which a download's rewrite of the listing keeps as they are" : ""));
  // The file's last bytes all follow the mark when more than the search's worth follow it.
  std::string_view rest(mark.rest);
  std::size_t skipped = rest.size() > kEndMarkSearch ? rest.size() - kEndMarkSearch : 0;
  uint64_t append_at = mark.at + skipped + AppendOffsetIn(rest.substr(skipped));
  if (append_at == mark.at) {
    out.Add(
        "an upload's line goes in the place of the mark, and the bytes from it on are "
        "dropped");
    return;
  }
  out.Problem("more than 128 bytes follow the end mark: an upload's line is written at byte " +
              std::to_string(append_at) +
              ", past the mark, where no reader of the listing "
              "sees it");
}

}  // namespace

void ShowListing(TextReader& file, uint64_t size, bool counted, ShownFile& out) {
  if (counted) {
    out.Add("a file listing, as the door's counter update reads it");
    out.Prose(
        "(a line that begins with a downloaded file's name gets its counter raised: \"[\" "
        "in column 14, right after the name padded to 13, the count, \"]\")");
  } else {
    out.Add(
        "the listing of private uploads: the door appends lines to it and never raises a "
        "counter in it");
  }
  std::size_t number = 0;
  for (std::string_view line; file.NextLine(&line);) {
    out.Add(NumberedLine(++number, line));
    if (counted) {
      ShowCounted(line, out);
    } else {
      ShowPrivate(line, out);
    }
  }
  if (number == 0) out.Add("no line");
  ShowEndMark(ReadEndMark(file, size), counted, out);
}

}  // namespace tarvik
