/*
 * Chooses between the help, the version, the set-up check, the file view and a normal run by
 * looking at the first parameter. The choices are tried in order and each returns its own exit
 * code, so whatever none of them accepts goes to RunTarvik unchanged.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "check/check_board.h"
#include "platform/os/signals.h"
#include "platform/os/standard_descriptors.h"
#include "show/show_board_file.h"
#include "tarvik/run_sequence.h"

namespace {

constexpr const char* kVersion = "tarvik 2.1";

// The exit codes promised here have to agree with what RunCheck and RunShow return, because main
// passes their results on untouched.
constexpr const char* kHelp =
    "Usage: tarvik [CONFIG-FILE [BAUD]]\n"
    "       tarvik --help | --version\n"
    "       tarvik --check [CONFIG-FILE]\n"
    "       tarvik --show FILE...\n"
    "\n"
    "A door for a bulletin-board system: runs the bidirectional transfer program for the\n"
    "current caller, then books the transfer (file listings, download counters, the caller's\n"
    "record, the text and system logs) and asks the caller for missing upload descriptions.\n"
    "\n"
    "  CONFIG-FILE  the door's configuration file (default: Tarvik.Cfg in the working directory)\n"
    "  BAUD         with exactly two parameters: the speed shown to the description prompt\n"
    "  --check      reads what a run reads before the transfer and says what is wrong;\n"
    "               writes nothing, starts nothing; exit code 0 when a run reaches the transfer\n"
    "  --show       prints each board file as the door reads it, known by its name in any\n"
    "               letter case: ExitInfo.BBS, Files.RA, the transfer program's .CFG,\n"
    "               T$R$V$K.TMP, Limits.Ctl, DorInfo1.Def, Tarvik.Cfg, Files.BBS, PFiles.BBS;\n"
    "               reads regular files only, writes nothing, takes no lock; exit code 0 when\n"
    "               every file was shown and none is short or damaged, 1 when one is or could\n"
    "               not be shown, 2 when no file is named\n"
    "\n"
    "Environment: TARVIK_DRIVE_X (host directory of DOS drive X:), TARVIK_FOSSIL_COMn and\n"
    "TARVIK_COMn (the caller's line), TARVIK_CONSOLE (the local screen), LOCAL=Y (local caller).\n"
    "See tarvik(1) for the whole story.\n";

}  // namespace

int main(int argc, char** argv) {
  // Comes before anything else: on POSIX systems a newly opened file takes the lowest free
  // descriptor, so with 0, 1 or 2 closed it could receive output meant for the screen.
  tarvik::OpenMissingStandardDescriptors();
  std::vector<std::string> params(argv + 1, argv + argc);
  // Recognised only as the sole parameter: a board never passes them, so one or two
  // parameters keep their meaning as the configuration file and the speed.
  if (params.size() == 1 && params[0] == "--help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (params.size() == 1 && params[0] == "--version") {
    std::printf("%s\n", kVersion);
    return 0;
  }
  // The set-up check takes at most the configuration file after it.
  if ((params.size() == 1 || params.size() == 2) && params[0] == "--check") {
    // The switch itself is dropped, so RunCheck gets an empty list or one name. With two or more
    // names after it, `--check` is not recognised and all the parameters go to RunTarvik.
    return tarvik::RunCheck(std::vector<std::string>(params.begin() + 1, params.end()));
  }
  // A board never passes it: every parameter after it is a file to show.
  if (!params.empty() && params[0] == "--show") {
    return tarvik::RunShow(std::vector<std::string>(params.begin() + 1, params.end()));
  }
  int exit_code = tarvik::RunTarvik(params);
  // Follows RunTarvik because the exit procedures have finished by then; a stop signal put off
  // during the transfer can now end the process without costing any bookkeeping.
  tarvik::EndByTerminationSignal();
  return exit_code;
}
