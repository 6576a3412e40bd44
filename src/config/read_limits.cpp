#include "config/read_limits.h"

#include <string>

#include "board/file_names.h"
#include "config/board_files.h"
#include "config/config_steps.h"
#include "console/console.h"
#include "run/run_state.h"
#include "util/number_text.h"
#include "util/strings.h"
#include "util/text_file.h"

namespace tarvik {

namespace {

// A word that is no number counts 0, as every converted text of the run does. A level or ratio
// outside 0..65535 cannot be a 16-bit field; such a line sets no rule rather than a
// wrapped-around one (a level of -1 would otherwise reach every caller).
std::optional<uint16_t> LimitField(std::string_view line, int word) {
  NumberText number = TextToNumber(WordAt(word, line, SpaceSet()));
  if (number.out_of_range) return std::nullopt;
  if (number.bad_position != 0) return 0;
  if (!number.Fits<uint16_t>()) return std::nullopt;
  return static_cast<uint16_t>(number.value);
}

}  // namespace

uint32_t RoundedRatio(uint16_t downloads, uint16_t uploads) {
  uint32_t whole = downloads / uploads;
  uint32_t twice_rest = 2u * (downloads % uploads);
  if (twice_rest > uploads || (twice_rest == uploads && whole % 2 == 1)) ++whole;
  return whole;
}

LimitsWords ReadLimitsWords(std::string_view line) {
  return {LimitField(line, kLevelWord), LimitField(line, kRatioWord)};
}

std::optional<uint16_t> LimitsLineReach(const LimitsWords& words) {
  if (!words.level || !words.ratio || *words.ratio == 0) return std::nullopt;
  return words.level;
}

LimitsVerdict JudgeLimitsLine(std::string_view line, const CallerRecord& caller) {
  LimitsWords words = ReadLimitsWords(line);
  std::optional<uint16_t> reach = LimitsLineReach(words);
  if (!reach || caller.SecurityLevel() > *reach) return LimitsVerdict::kPassOver;
  const uint16_t ratio = *words.ratio;
  uint16_t uploads = caller.TotalUploadFiles();
  uint16_t downloads = caller.TotalDownloadFiles();
  bool too_many = uploads > 0 ? ratio < RoundedRatio(downloads, uploads) : downloads > ratio;
  return too_many ? LimitsVerdict::kExhausted : LimitsVerdict::kAllowed;
}

std::string AllowanceAfterLimits(TextReader& limits, std::string_view allowance,
                                 const CallerRecord& caller) {
  do {
    LimitsVerdict verdict = JudgeLimitsLine(limits.ReadLine(kLimitsLineCapacity), caller);
    if (verdict != LimitsVerdict::kPassOver) {
      return std::string(verdict == LimitsVerdict::kExhausted ? kExhaustedAllowance : allowance);
    }
  } while (!limits.AtEnd());
  return std::string(allowance);
}

// The caller's tag stays in place: a failure here belongs to the transfer launch.
std::string ReadLimits(std::string_view allowance) {
  ConsoleGotoXY(1, 1);
  ConsoleWrite("Reading Limits.Ctl    ");
  if (allowance == kExhaustedAllowance) return std::string(allowance);
  TextReader limits;
  if (TextReader::Open(kLimitsFile, &limits) != kDosOk) return std::string(allowance);
  std::string result = AllowanceAfterLimits(limits, allowance, g_run.Caller);
  limits.Close();
  return result;
}

}  // namespace tarvik
