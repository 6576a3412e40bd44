/*
 * Reads switch and value pairs from the split command tail into a TransferRequest, with numbers
 * going through a strict conversion. Words that match no switch are passed over, and the two
 * required names are checked only after the whole tail has been read.
 */
#include "zmodem/command_tail.h"

#include <charconv>
#include <string_view>

namespace tarvik::zmodem {

namespace {

constexpr std::string_view kLogSwitch{"/\x10", 2};

// Digits only; anything else, or a number beyond the field, is 0.
template <typename T>
T Number(const std::string& text) {
  T value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses a number with something behind it: "300K" stops at the K and gives 0, not
  // 300.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

// Folds only the argument, so the name passed in must be in capitals.
bool SwitchIs(const std::string& arg, std::string_view name) {
  if (arg.size() != name.size()) return false;
  for (std::size_t i = 0; i < arg.size(); ++i) {
    char c = arg[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != name[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<TransferRequest> ParseCommandTail(const std::vector<std::string>& args,
                                                std::string* error) {
  TransferRequest r;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    const std::string& a = args[i];
    const std::string& value = args[i + 1];
    if (SwitchIs(a, "/C")) {
      r.config_file = value;
    } else if (a == kLogSwitch) {
      r.log_name = value;
    } else if (SwitchIs(a, "/B")) {
      r.speed = Number<uint32_t>(value);
    } else if (SwitchIs(a, "/S")) {
      r.allowance = Number<uint64_t>(value);
    } else if (SwitchIs(a, "/T")) {
      r.minutes = Number<uint32_t>(value);
    } else {
      continue;
    }
    // Steps over the value, so it is never read as a switch: "/B /S 5" gives speed 0 and leaves
    // the allowance at 0.
    ++i;
  }
  if (r.config_file.empty()) {
    *error = "no configuration file (/C) on the command line";
    return std::nullopt;
  }
  if (r.log_name.empty()) {
    *error = "no transfer log named on the command line";
    return std::nullopt;
  }
  return r;
}

}  // namespace tarvik::zmodem
