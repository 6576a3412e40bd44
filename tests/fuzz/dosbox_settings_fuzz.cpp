// The DOS-program wrapper's settings file (NAME=value lines) and the errorlevel text the DOS
// side leaves behind. Input: one byte choosing which (even: the settings file, odd: the
// errorlevel text), then its bytes.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "board/dosbox_settings.h"
#include "dosbox/dosbox_plan.h"
#include "fuzz/fuzz_board.h"
#include "support/temp_dir.h"

using namespace tarvik;

namespace {

void CheckSettingsFile(fuzz::FuzzRun& run) {
  run.board.Write("DOSBOX.SET", run.in.Rest());
  test::ScopedEnv file("TARVIK_DOSBOX_SETTINGS", "DOSBOX.SET");
  std::string problem;
  std::optional<DosboxSettings> settings = ReadDosboxSettings(&problem);
  if (!settings) {
    FUZZ_CHECK(!problem.empty());
    return;
  }
  FUZZ_CHECK(!settings->program.empty());
  FUZZ_CHECK(settings->port.size() == 4 && settings->port.starts_with("COM") &&
             settings->port[3] >= '1' && settings->port[3] <= '4');
  FUZZ_CHECK(!settings->dosbox.empty() && settings->grace_seconds >= 0);
}

// The leading digits name the level; none, or a level past 255, is no level at all.
void CheckErrorlevel(std::string_view text) {
  std::optional<uint8_t> level = ParseErrorlevel(text);
  std::size_t digits = text.find_first_not_of("0123456789");
  std::string_view number = text.substr(0, digits);
  std::size_t significant = number.find_first_not_of('0');
  std::string_view value =
      significant == std::string_view::npos ? number.substr(0, 1) : number.substr(significant);
  unsigned expected = 0;
  bool fits =
      !number.empty() && value.size() <= 3 &&
      std::from_chars(value.data(), value.data() + value.size(), expected).ec == std::errc() &&
      expected <= 255;
  FUZZ_CHECK(level.has_value() == fits);
  if (fits) FUZZ_CHECK(*level == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  if ((run.in.Byte() & 1) == 0) {
    CheckSettingsFile(run);
  } else {
    CheckErrorlevel(run.in.Rest());
  }
  return 0;
}
