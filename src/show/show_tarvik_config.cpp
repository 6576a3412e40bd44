// Tarvik.Cfg: the eight lines' values as the door takes them (the first word of the part of
// the line it reads), and the switches by the door's rule.
#include <array>
#include <string>

#include "board/tarvik_config_line.h"
#include "show/board_views.h"
#include "show/text_lines.h"

namespace tarvik {

namespace {

struct LineMeaning {
  const char* what;
  bool is_switch;
};

// In the order of the file's lines: line n is entry n - 1. The size of this table also bounds the
// loops in ShowTarvikConfig.
constexpr std::array<LineMeaning, kConfigLines> kMeanings = {{
    {"the port for the description prompt", false},
    {"the path list file", false},
    {"the transfer program", false},
    {"its configuration file", false},
    {"the board's system log", false},
    {"download counters", true},
    {"the transfer program's text log", true},
    {"private uploads", true},
}};

std::string SwitchState(const std::string& word) {
  if (SwitchIsOn(word)) return "on";
  return "off (" + Quoted(word) + " holds the letters NO)";
}

// The number counts from 1 and must not exceed the table's size, since it is used as an index
// without a check.
void ShowLine(std::size_t number, std::string_view whole, ShownFile& out) {
  const LineMeaning& meaning = kMeanings[number - 1];
  std::size_t capacity = ConfigLineCapacity(static_cast<int>(number));
  // The line is cut before its word is taken, so a word that runs over the capacity comes out
  // shortened, just as the door gets it.
  std::string word = FirstWord(whole.substr(0, capacity));
  if (meaning.is_switch) {
    out.Detail(std::string(meaning.what) + ": " + SwitchState(word));
    return;
  }
  if (word.empty()) {
    out.Problem("line " + std::to_string(number) + " holds no value for " + meaning.what);
    return;
  }
  out.Detail(std::string(meaning.what) + ": " + Quoted(word));
  // Taking the word again from the uncut line tells a cut value from a cut remark: only a value
  // that changes is a problem, and a long remark passes in silence.
  if (FirstWord(whole) != word) {
    out.Problem("line " + std::to_string(number) + " is longer than " + std::to_string(capacity) +
                " characters: the door reads the first " + std::to_string(capacity) +
                ", which cuts its value");
  }
}

}  // namespace

void ShowTarvikConfig(TextReader& file, uint64_t size, ShownFile& out) {
  out.Add("the door's configuration: eight lines, each value the line's first word");
  out.Prose(
      "(a remark may follow it; a switch is off when its word holds the letters NO in any "
      "case)");
  std::size_t number = 0;
  std::string_view line;
  // The count is tested first so that a ninth line is not taken and lost here: with ten lines this
  // loop stops at 8 and the one below counts 2.
  while (number < kMeanings.size() && file.NextLine(&line)) {
    out.Add(NumberedLine(++number, line));
    ShowLine(number, line, out);
  }
  for (std::size_t missing = number + 1; missing <= kMeanings.size(); ++missing) {
    const LineMeaning& meaning = kMeanings[missing - 1];
    if (meaning.is_switch) {
      out.Add("line " + std::to_string(missing) + " is missing: " + meaning.what + " on");
    } else {
      out.Problem("line " + std::to_string(missing) + " is missing: no value for " + meaning.what);
    }
  }
  std::size_t later = 0;
  while (file.NextLine(&line)) ++later;
  if (later > 0) {
    out.Add("and " + std::to_string(later) + (later == 1 ? " line" : " lines") +
            " after line 8, which the door does not read");
  }
  ShowEndMarkOfRead(ReadEndMark(file, size), out);
}

}  // namespace tarvik
