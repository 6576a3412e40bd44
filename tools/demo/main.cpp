// tarvik-demo: the demo board's helper.
//   tarvik-demo generate DIR                    writes the board's binary files into DIR
//   tarvik-demo caller [--pty] ANSWERS -- DOOR [ARGS]
//                                               runs the door with a scripted caller on a
//                                               socket (or a pseudo-terminal as its serial
//                                               device); ANSWERS has one description a line
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "board_files.h"
#include "scripted_caller.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "generate") return tarvik::demo::GenerateBoard(args[1]);
  if (args.size() >= 2 && args[0] == "caller") {
    auto kind = tarvik::demo::LineKind::kSocket;
    std::size_t at = 1;
    if (args[at] == "--pty") {
      kind = tarvik::demo::LineKind::kPty;
      ++at;
    }
    if (args.size() >= at + 3 && args[at + 1] == "--") {
      std::vector<std::string> answers;
      std::ifstream in(args[at]);
      for (std::string line; std::getline(in, line);) answers.push_back(line);
      return tarvik::demo::RunScriptedCaller(kind, answers, {args.begin() + at + 2, args.end()});
    }
  }
  std::fputs(
      "usage: tarvik-demo generate DIR |\n"
      "       tarvik-demo caller [--pty] ANSWERS -- DOOR [ARGS]\n",
      stderr);
  return 2;
}
