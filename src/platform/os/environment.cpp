/*
 * Reads and changes the process environment. GetEnv returns a copy, which a later SetEnv cannot
 * disturb, and tells an empty value from an unset name.
 */
#include "platform/os/environment.h"

#include <cstdlib>

extern char** environ;

namespace tarvik {

bool EnvironmentHolds(std::string_view entry) {
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (*e == entry) return true;
  }
  return false;
}

std::optional<std::string> GetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

void SetEnv(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace tarvik
