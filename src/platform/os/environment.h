// The process environment, as DOS programs see it: a list of "NAME=value" strings in order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

// Whether one of the environment's strings is exactly `entry` ("LOCAL=Y"), letter for letter.
bool EnvironmentHolds(std::string_view entry);
// The value of NAME, or nothing when it is not set.
std::optional<std::string> GetEnv(const std::string& name);
// Sets NAME for this process and the programs it starts.
void SetEnv(const std::string& name, const std::string& value);

}  // namespace tarvik
