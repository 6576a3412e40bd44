// `tarvik --check [CONFIG-FILE]`: reads what a run reads before the transfer, writes nothing,
// starts nothing, and prints one line per item with its verdict.
#pragma once

#include <string>
#include <vector>

namespace tarvik {

// `params` are the parameters after --check: none, or the configuration file. Returns the
// exit code: 0 when a run could reach the transfer, 1 otherwise.
int RunCheck(const std::vector<std::string>& params);

}  // namespace tarvik
