// The caller's script, one step a line ('#' starts a comment, blank lines are skipped):
//   wait TEXT        until TEXT arrives (after what the last wait matched), at most 60 s
//   send TEXT        types TEXT; \r, \n, \\ and \xHH stand for their bytes
//   raw TEXT         puts TEXT on the line as it is, past the telnet layer (commands)
//   sz FILE...       runs sz -vv -b FILE... (host paths) on the line until it ends
//   rz DIR           runs rz -vv -b in the host directory DIR until it ends
//   drop-after N     the next sz or rz step hangs up once N bytes have crossed the line
//   cancel-after N   the next sz or rz step is cancelled as a terminal program cancels (it is
//                    stopped and CAN CAN ... is sent) once N bytes have crossed the line
//   kill-after N S   the next sz or rz step sends signal S to the program once N bytes have
//                    crossed the line
//   remove FILE      removes the host file FILE
//   hangup           hangs up now
//   signal N         sends signal N to the program
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvik::zcaller {

struct Step {
  std::string verb;
  std::string text;                // wait, send, raw: the bytes
  std::vector<std::string> words;  // sz, rz, drop-after
};

// Nothing, with *error set, when a line is not a step.
std::optional<std::vector<Step>> ParseScript(const std::string& script, std::string* error);

}  // namespace tarvik::zcaller
