/*
 * Turns the list of setting problems into one result: the first problem becomes the error, later
 * ones are dropped.
 */
#include "zmodem/settings.h"

#include <vector>

namespace tarvik::zmodem {

std::optional<Settings> ReadSettings(std::string* error) {
  std::vector<std::string> problems;
  Settings s = ReadZmodemSettings(&problems);
  if (!problems.empty()) {
    *error = problems.front();
    return std::nullopt;
  }
  return s;
}

}  // namespace tarvik::zmodem
