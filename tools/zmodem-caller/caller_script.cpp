/*
 * Turns a script's text into a list of steps, and a transfer step into the command that carries it
 * out. ParseScript reads the text line by line, decodes escapes and stops at the first bad line.
 * It runs CallerProgramFor on each transfer step as a check and discards the command; the caller
 * builds it again when the step is played. Nothing here starts a program or touches the line.
 */
#include "caller_script.h"

#include <unistd.h>

#include <sstream>

namespace tarvik::zcaller {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Gives nothing for a backslash at the end, an unknown letter after one, or \x without two hex
// digits.
std::optional<std::string> Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out.push_back(s[i]);
      continue;
    }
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
        int hi = i + 1 < s.size() ? HexValue(s[i + 1]) : -1;
        int lo = i + 2 < s.size() ? HexValue(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        // The loop's own ++i then passes the second digit: in \x41, i goes from the x to the 1.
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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Step step;
    std::size_t space = line.find(' ');
    step.verb = line.substr(0, space);
    // Just one space is dropped, so further spaces belong to the text: "send" with two spaces
    // before "hi" sends a space first.
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    bool ok = true;
    if (step.verb == "wait" || step.verb == "send" || step.verb == "raw") {
      auto text = Unescape(rest);
      ok = text && !text->empty();
      if (ok) step.text = *text;
    } else if (IsTransfer(step.verb) || step.verb == "drop-after" || step.verb == "signal" ||
               step.verb == "cancel-after" || step.verb == "remove") {
      std::istringstream words(rest);
      // Words are split before they are decoded, so a\x20b is one file name with a space in it.
      for (std::string w; words >> w;) {
        // A file name may hold bytes a script line cannot: \r, \n and \xHH stand for them.
        auto word = IsTransfer(step.verb) ? Unescape(w) : std::optional<std::string>(w);
        ok = ok && word.has_value();
        if (word) step.words.push_back(*word);
      }
      ok = ok && !step.words.empty() &&
           (!IsTransfer(step.verb) || CallerProgramFor(step).has_value());
    } else if (step.verb == "kill-after" || step.verb == "kill-child-after") {
      std::istringstream words(rest);
      for (std::string w; words >> w;) step.words.push_back(w);
      // Both words must be there, because the player reads words[0] and words[1] unchecked.
      ok = step.words.size() == 2;
    } else {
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

// This program, which plays the caller's YMODEM-G receiver itself.
std::string SelfPath() {
  char path[4096];
  // readlink writes no ending zero byte, so the length it returns sets the string's end.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

bool IsTransfer(const std::string& verb) {
  for (const char* v :
       {"sz", "rz", "sb", "rb", "sx", "rx", "kermit-send", "kermit-receive", "ymodem-g"}) {
    if (verb == v) return true;
  }
  return false;
}

std::optional<CallerProgram> CallerProgramFor(const Step& step) {
  const std::string& v = step.verb;
  std::vector<std::string> w = step.words;
  bool recover = !w.empty() && w.front() == "-r" && (v == "sz" || v == "rz");
  // -r counts only as the first word of sz or rz; in other steps it stays an ordinary name. "sz
  // -r" alone leaves no words and is refused.
  if (recover) w.erase(w.begin());
  if (w.empty()) return std::nullopt;
  CallerProgram p;
  if (v == "sz" || v == "sb" || v == "sx" || v == "kermit-send") {
    if (v == "sx" && w.size() != 1) return std::nullopt;
    if (v == "kermit-send") {
      p.argv = {"/usr/bin/gkermit", "-i", "-s"};
    } else {
      p.argv = {"/usr/bin/" + v, "-vv", "-b"};
      if (v == "sx") p.argv.push_back("-k");
    }
    if (recover) p.argv.push_back("-r");
    p.argv.insert(p.argv.end(), w.begin(), w.end());
    return p;
  }
  // From here on the verbs receive, and the first word is a directory, not an argument: "rz -r in"
  // runs rz -vv -b -r in the directory "in".
  p.cwd = w.front();
  if (v == "rx") {
    if (w.size() != 2) return std::nullopt;
    p.argv = {"/usr/bin/rx", "-vv", "-c", "-b", w[1]};
    return p;
  }
  if (w.size() != 1) return std::nullopt;
  if (v == "ymodem-g") {
    p.argv = {SelfPath(), "--ymodem-g"};
  } else if (v == "kermit-receive") {
    p.argv = {"/usr/bin/gkermit", "-r", "-i"};
  } else {
    p.argv = {"/usr/bin/" + v, "-vv", "-b"};
    if (recover) p.argv.push_back("-r");
  }
  return p;
}

}  // namespace tarvik::zcaller
