// The door information file: only line 12, the caller's minutes left, is used.
#include "config/config_steps.h"
#include "run/console.h"
#include "run/run_state.h"
#include "util/run_end.h"
#include "util/text_file.h"

namespace tarvik {

std::string ReadDorInfo() {
  ConsoleGotoXY(1, 1);
  ConsoleWrite("Reading DorInfo1.Def   ");
  TextReader dor;
  if (TextReader::Open("DorInfo1.Def", &dor) != kDosOk) {
    ConsoleWriteLine("Dorinfo1.Def file NOT found!");
    EndRun();
  }
  for (int line = 1; line <= 11; ++line) dor.ReadLine(255);
  // Kept exactly as it stands: the transfer program gets the board's own text.
  g_run.LineBuffer = dor.ReadLine(255);
  dor.Close();
  return g_run.LineBuffer.str();
}

}  // namespace tarvik
