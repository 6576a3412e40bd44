#include "dosbox/dosbox_plan.h"

#include <algorithm>
#include <charconv>

#include "util/strings.h"

namespace tarvik {
namespace {

bool Taken(char letter, const std::vector<Mount>& mounts) {
  return std::any_of(mounts.begin(), mounts.end(),
                     [letter](const Mount& m) { return m.letter == letter; });
}

}  // namespace

std::string CommandTail(const std::vector<std::string>& args) {
  std::string tail;
  for (const std::string& a : args) tail += " " + a;
  return tail;
}

std::optional<int> SessionMinutes(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (UpperCase(args[i]) != "/T") continue;
    const std::string& word = args[i + 1];
    int minutes = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), minutes);
    if (ec == std::errc() && end == word.data() + word.size() && minutes >= 0) return minutes;
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<char> FreeLetter(const std::vector<Mount>& taken) {
  for (char letter = 'Y'; letter >= 'D'; --letter) {
    if (!Taken(letter, taken)) return letter;
  }
  return std::nullopt;
}

std::string DosboxConf(const std::vector<Mount>& mounts, const SerialLink& link,
                       std::string_view batch) {
  std::string serial =
      link.loopback_port != 0
          // txdelay:1: the emulator sends what the program wrote at once, so the last bytes
          // are out before the batch file's EXIT ends it.
          ? "nullmodem server:127.0.0.1 port:" + std::to_string(link.loopback_port) +
                " transparent:1 txdelay:1"
          : "directserial realport:" + link.device;
  std::string conf =
      "[sdl]\nfullscreen=false\n"
      "[dosbox]\nmemsize=16\n"
      "[cpu]\ncore=auto\ncycles=max\n"
      "[mixer]\nnosound=true\n"
      "[speaker]\npcspeaker=false\ntandy=off\n"
      "[midi]\nmpu401=none\nmididevice=none\n"
      "[serial]\nserial1=" +
      serial +
      "\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
      "[autoexec]\n";
  for (const Mount& m : mounts) {
    conf += std::string("MOUNT ") + m.letter + " \"" + m.host + "\"\n";
  }
  conf += std::string(batch) + "\n";
  return conf;
}

std::string RunBatch(const StartDirectory& start, std::string_view launcher,
                     std::string_view errorlevel_file) {
  std::string bat = "@ECHO OFF\r\n";
  bat += std::string(1, start.letter) + ":\r\n";
  bat += "CD " + start.dos_dir + "\r\n";
  bat += std::string(launcher) + "\r\n";
  // The emulator always ends with 0: the errorlevel survives in a file. Each test is true
  // for every level at or above its number, so the last one set is the program's. The
  // tests only set a variable: the emulator opens a line's redirection even when its IF is
  // false, which would empty the file.
  for (int level = 0; level <= 255; ++level) {
    bat += "IF ERRORLEVEL " + std::to_string(level) + " SET TARVIKEL=" + std::to_string(level) +
           "\r\n";
  }
  bat += "ECHO %TARVIKEL% >" + std::string(errorlevel_file) + "\r\n";
  bat += "EXIT\r\n";
  return bat;
}

std::optional<uint8_t> ParseErrorlevel(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0) return std::nullopt;
  int level = 0;
  // Digits past what an int holds are no level either, not a level of 0.
  if (std::from_chars(text.data(), text.data() + digits, level).ec != std::errc() || level > 255) {
    return std::nullopt;
  }
  return static_cast<uint8_t>(level);
}

}  // namespace tarvik
