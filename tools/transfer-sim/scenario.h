// What the simulator is to do on one run, read from a scenario file of '|'-separated lines:
//   record|<dir>|<status>|<day>|<month>|<year>|<hours>|<minutes>|<seconds>|<name>|<description>
//   file|<DOS path>|<bytes>      exit|<code>      delay|<seconds>      kill|<signal>
//   logbytes|<n>      nolog
// '#' starts a comment line; blank lines are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/transfer_log_record.h"

namespace tarvik::sim {

struct FileToCreate {
  std::string dos_path;
  uint64_t size = 0;
};

struct Scenario {
  std::vector<TransferLogRecord> records;
  std::vector<FileToCreate> files;
  int exit_code = 0;
  double delay_seconds = 0;
  int kill_signal = 0;
  std::optional<uint64_t> log_bytes;
  bool no_log = false;

  bool WritesLog() const { return !no_log && (!records.empty() || log_bytes.has_value()); }
};

// Parses a scenario; on a bad line returns nothing and sets *error to a description.
std::optional<Scenario> ParseScenario(std::string_view text, std::string* error);

}  // namespace tarvik::sim
