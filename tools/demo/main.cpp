// tarvik-demo: the demo board's helper.
//   tarvik-demo generate DIR                    writes the board's binary files into DIR
//   tarvik-demo show-caller EXITINFO            prints the caller's counts and time
//   tarvik-demo caller ANSWERS -- DOOR [ARGS]   runs the door with a scripted caller; ANSWERS
//                                               is a file with one description per line
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "board_files.h"
#include "scripted_caller.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "generate") return tarvik::demo::GenerateBoard(args[1]);
  if (args.size() == 2 && args[0] == "show-caller") return tarvik::demo::ShowCaller(args[1]);
  if (args.size() >= 4 && args[0] == "caller" && args[2] == "--") {
    std::vector<std::string> answers;
    std::ifstream in(args[1]);
    for (std::string line; std::getline(in, line);) answers.push_back(line);
    return tarvik::demo::RunScriptedCaller(answers, {args.begin() + 3, args.end()});
  }
  std::fputs("usage: tarvik-demo generate DIR | show-caller EXITINFO | caller ANSWERS -- DOOR [ARGS]\n",
             stderr);
  return 2;
}
