// The command tail the door gives its transfer program, split at spaces:
//   /C <configuration file> /<0x10> <transfer log> /B <speed> /S <allowance in bytes>
//   /T <minutes> /E0 /F
// The door cuts the tail at 79 characters, so the last switches may be missing; a missing
// speed, allowance or time counts as 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::zmodem {

struct TransferRequest {
  std::string config_file;
  std::string log_name;
  uint32_t speed = 0;
  uint64_t allowance = 0;
  uint32_t minutes = 0;
};

// Nothing, with *error set, when the configuration file or the transfer log is not named.
std::optional<TransferRequest> ParseCommandTail(const std::vector<std::string>& args,
                                                std::string* error);

}  // namespace tarvik::zmodem
