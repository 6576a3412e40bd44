// Limits.Ctl: each line's level and ratio, and the callers for whom it decides. A caller is
// judged by the first line whose level is at least his and whose ratio is not 0.
#include <optional>
#include <string>

#include "config/read_limits.h"
#include "show/board_views.h"
#include "show/text_lines.h"
#include "util/strings.h"

namespace tarvik {

namespace {

// A word as the rule reads it: the number alone when the word is that number.
std::string WordValue(std::string_view line, int word, std::optional<uint16_t> value) {
  std::string text = WordAt(word, line, SpaceSet());
  if (!value) return Quoted(text) + ", outside 0 to 65535";
  if (text == std::to_string(*value)) return text;
  if (text.empty()) return "none (0)";
  return Quoted(text) + " (" + std::to_string(*value) + ")";
}

}  // namespace

void ShowLimits(TextReader& file, uint64_t size, ShownFile& out) {
  out.Add("the download ratio rules: word " + std::to_string(kLevelWord) +
          " of a line is a security level, word " + std::to_string(kRatioWord) + " a ratio");
  out.Prose(
      "(the first line whose level is at least the caller's and whose ratio is not 0 "
      "decides: the allowance becomes " +
      std::string(kExhaustedAllowance) +
      " when his downloads per upload, rounded, are more than the ratio, or with no "
      "uploads his downloads are)");
  std::optional<uint16_t> covered;  // the highest level an earlier line decides for
  std::size_t covering_line = 0;
  std::size_t number = 0;
  for (std::string_view whole; file.NextLine(&whole);) {
    out.Add(NumberedLine(++number, whole));
    std::string_view line = whole.substr(0, kLimitsLineCapacity);
    if (whole.size() > line.size()) {
      out.Detail("longer than " + std::to_string(kLimitsLineCapacity) +
                 " characters: the door reads the first " + std::to_string(kLimitsLineCapacity));
    }
    LimitsWords words = ReadLimitsWords(line);
    std::string values = "level " + WordValue(line, kLevelWord, words.level) + ", ratio " +
                         WordValue(line, kRatioWord, words.ratio);
    std::optional<uint16_t> reach = LimitsLineReach(words);
    if (!reach) {
      out.Detail(values + ": sets no rule, passed over");
    } else if (covered && *covered >= *reach) {
      out.Detail(values + ": decides for no one, as line " + std::to_string(covering_line) +
                 " decides first for every level up to " + std::to_string(*covered));
    } else {
      std::string from = covered ? std::to_string(*covered + 1) : "0";
      out.Detail(values + ": decides for levels " + from + " to " + std::to_string(*reach));
      covered = reach;
      covering_line = number;
    }
  }
  if (number == 0) out.Add("empty: no line decides, and the allowance stays");
  if (number > 0 && !covered) out.Add("no line decides for any caller: the allowance stays");
  if (covered && *covered < UINT16_MAX) {
    out.Add("callers above level " + std::to_string(*covered) +
            ": no line decides, and the allowance stays");
  }
  ShowEndMarkOfRead(ReadEndMark(file, size), out);
}

}  // namespace tarvik
