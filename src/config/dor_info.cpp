// The door information file: only line 12, the caller's minutes left, is used.
#include "board/file_names.h"
#include "config/board_files.h"
#include "config/config_steps.h"
#include "config/stop_messages.h"
#include "console/console.h"
#include "run/run_state.h"
#include "util/run_end.h"

namespace tarvik {

std::string ReadMinutesLine(TextReader& dor) {
  for (std::size_t line = 1; line < kMinutesLineNumber; ++line) dor.ReadLine(kDorInfoLineCapacity);
  // Kept exactly as it stands: the transfer program gets the board's own text.
  return dor.ReadLine(kDorInfoLineCapacity);
}

std::string ReadDorInfo() {
  ConsoleGotoXY(1, 1);
  ConsoleWrite("Reading DorInfo1.Def   ");
  TextReader dor;
  if (TextReader::Open(kDorInfoFile, &dor) != kDosOk) {
    ConsoleWriteLine(kNoDoorInformationMessage);
    EndRun();
  }
  std::string minutes = ReadMinutesLine(dor);
  dor.Close();
  return minutes;
}

}  // namespace tarvik
