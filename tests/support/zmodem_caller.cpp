/*
 * Replaces the board's transfer program with a link to the built one, then starts the caller with
 * its script and, after "--", the door's command.
 */
#include "support/zmodem_caller.h"

#include <filesystem>

namespace tarvik::test {

namespace fs = std::filesystem;

ZmodemCallerBoard::ZmodemCallerBoard() {
  fs::path exe = board.dir.path() / "BIMODEM" / "BIMODEM.EXE";
  // A link cannot be created over an existing name, so whatever lies there goes first.
  fs::remove(exe);
  fs::create_symlink(std::string(TARVIK_BUILD_DIR) + "/tarvik-zmodem", exe);
}

StartedProcess ZmodemCallerBoard::Start(const std::string& script,
                                        const std::vector<std::string>& as) {
  caller.Write("script.txt", script);
  // With a launcher in `as`, the caller may run as another user, who must still be able to read
  // the script.
  fs::permissions(caller / "script.txt", fs::perms(0666));
  std::vector<std::string> argv = as;
  argv.insert(argv.end(), {std::string(TARVIK_BUILD_DIR) + "/tarvik-zcaller", caller / "script.txt",
                           "--", TarvikBinary()});
  return StartProcess(argv, board.CallerOptions(60));
}

ProcessResult ZmodemCallerBoard::Run(const std::string& script,
                                     const std::vector<std::string>& as) {
  StartedProcess p = Start(script, as);
  return FinishProcess(p, 120);
}

}  // namespace tarvik::test
