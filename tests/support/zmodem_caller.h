// A board whose transfer program is tarvik-zmodem, and a caller who plays the real sz and rz
// on the line through tarvik-zcaller, the door being the program it starts.
#pragma once

#include <string>
#include <vector>

#include "support/bbs_fixture.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {

class ZmodemCallerBoard {
 public:
  ZmodemCallerBoard();

  // Starts the caller with `script` (see tools/zmodem-caller/caller_script.h); `as` goes in
  // front of it, the door's user's launcher say.
  StartedProcess Start(const std::string& script, const std::vector<std::string>& as = {});
  ProcessResult Run(const std::string& script, const std::vector<std::string>& as = {});

  BbsFixture board;
  TempDir caller;  // the caller's own folder: the script, files to send, files received
};

}  // namespace tarvik::test
