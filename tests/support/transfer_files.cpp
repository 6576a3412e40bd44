/*
 * Makes payloads that depend on their arguments alone, and turns received files and logs into
 * strings that tests can compare.
 */
#include "support/transfer_files.h"

#include <strings.h>

#include <algorithm>

#include "support/temp_dir.h"

namespace tarvik::test {

std::string EveryByteValue(std::string_view runs, uint32_t seed, std::size_t noise) {
  std::string b;
  for (int i = 0; i < 256; ++i) b.push_back(static_cast<char>(i));
  b += runs;
  for (std::size_t i = 0; i < noise; ++i) {
    seed = seed * 1103515245 + 12345;
    // The low bits of such a generator repeat after short periods, so higher ones are taken.
    b.push_back(static_cast<char>(seed >> 16));
  }
  return b;
}

std::string ReadIgnoringCase(const std::filesystem::path& dir, const std::string& name) {
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (strcasecmp(e.path().filename().c_str(), name.c_str()) == 0) return ReadHostFile(e.path());
  }
  return "(missing)";
}

std::string WithoutStamps(const std::string& log, std::size_t stamp) {
  std::string out;
  std::size_t at = 0;
  while (at < log.size()) {
    std::size_t end = log.find("\r\n", at);
    if (end == std::string::npos) end = log.size();
    // Keeps a short line from being cut into the next: with a stamp of 5, "ab" becomes an empty
    // line and "1234 x" becomes "x".
    std::size_t cut = std::min(stamp, end - at);
    out += log.substr(at + cut, end - at - cut) + "\n";
    at = end + 2;
  }
  return out;
}

}  // namespace tarvik::test
