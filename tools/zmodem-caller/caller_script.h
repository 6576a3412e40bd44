// The caller's script, one step a line ('#' starts a comment, blank lines are skipped):
//   wait TEXT        until TEXT arrives (after what the last wait matched), at most 60 s
//   send TEXT        types TEXT; \r, \n, \\ and \xHH stand for their bytes
//   raw TEXT         puts TEXT on the line as it is, past the telnet layer (commands)
//   sz [-r] FILE...  runs sz -vv -b [-r] FILE... (host paths) on the line until it ends
//   rz [-r] DIR      runs rz -vv -b [-r] in the host directory DIR until it ends
//   sb FILE...       YMODEM: sb -vv -b FILE...;       rb DIR   rb -vv -b in DIR
//   sx FILE          XMODEM: sx -vv -b -k FILE;       rx DIR NAME   rx -vv -c -b NAME in DIR
//   (in the file names of these steps \r, \n, \\ and \xHH stand for their bytes)
//   kermit-send FILE...   gkermit -i -s FILE...;      kermit-receive DIR   gkermit -r -i in DIR
//   ymodem-g DIR     a YMODEM-G receiver of this program's own (ymodem_g_receiver.h) in DIR
//   drop-after N     the next sz or rz step hangs up once N bytes have crossed the line
//   cancel-after N   the next sz or rz step is cancelled as a terminal program cancels (it is
//                    stopped and CAN CAN ... is sent) once N bytes have crossed the line
//   kill-after N S   the next sz or rz step sends signal S to the program once N bytes have
//                    crossed the line
//   kill-child-after N S   likewise, to the program's own child (the door's transfer program)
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

// The caller's transfer program of a transfer step: its arguments and the directory it runs in
// (empty: the caller's own).
struct CallerProgram {
  std::vector<std::string> argv;
  std::string cwd;
};
bool IsTransfer(const std::string& verb);
std::optional<CallerProgram> CallerProgramFor(const Step& step);

// Nothing, with *error set, when a line is not a step.
std::optional<std::vector<Step>> ParseScript(const std::string& script, std::string* error);

}  // namespace tarvik::zcaller
