/*
 * Turns the script text into a list of steps in one pass, checking the shape of each line so that
 * a bad one is reported before the program is started. Text arguments are unescaped to bytes,
 * while word arguments are split at white space and numbers among them stay strings. The first bad
 * line ends the parse, and no partial list is returned.
 */
#include "caller_script.h"

#include <sstream>

namespace tarvik::zcaller {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out.push_back(s[i]);
      continue;
    }
    // A backslash at the very end has nothing to escape; this test also keeps s[i] below in range.
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case 'r':
        out.push_back('\r');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case '\\':
        out.push_back('\\');
        break;
      case 'x': {
        // Exactly two digits are needed: \x1b gives 1 * 16 + 11 = 27, while \x1 at the end leaves
        // lo at -1 and fails.
        int hi = i + 1 < s.size() ? HexValue(s[i + 1]) : -1;
        int lo = i + 2 < s.size() ? HexValue(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<Step>> ParseScript(const std::string& script, std::string* error) {
  std::vector<Step> steps;
  std::istringstream in(script);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // getline strips only the '\n', so a script with CRLF line ends would otherwise carry '\r'
    // into the last argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Step step;
    std::size_t space = line.find(' ');
    step.verb = line.substr(0, space);
    // Only the first space separates, so "send", two spaces and "a" sends a space and then "a".
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    bool ok = true;
    if (step.verb == "wait" || step.verb == "send" || step.verb == "raw") {
      auto text = Unescape(rest);
      // Empty text is refused, since a wait for it would match at once.
      ok = text && !text->empty();
      if (ok) step.text = *text;
    } else if (step.verb == "sz" || step.verb == "rz" || step.verb == "drop-after" ||
               step.verb == "signal" || step.verb == "cancel-after" || step.verb == "remove") {
      std::istringstream words(rest);
      for (std::string w; words >> w;) step.words.push_back(w);
      ok = !step.words.empty() && (step.verb != "rz" || step.words.size() == 1);
    } else if (step.verb == "kill-after") {
      std::istringstream words(rest);
      for (std::string w; words >> w;) step.words.push_back(w);
      ok = step.words.size() == 2;
    } else {
      // Unknown verbs end up here too and fail.
      ok = step.verb == "hangup" && rest.empty();
    }
    if (!ok) {
      *error = "line " + std::to_string(number) + ": not a step: " + line;
      return std::nullopt;
    }
    steps.push_back(step);
  }
  return steps;
}

}  // namespace tarvik::zcaller
