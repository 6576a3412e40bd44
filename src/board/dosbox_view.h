// How DOSBox shows the board to the DOS program: each mapped drive at its letter but Z:, which
// DOSBox keeps for itself, and every name that is no 8.3 name under a short name of DOSBox's
// own making ("node-one-long" is NODE-O~1). The wrapper starts the program and the set-up
// check looks at it through these rules, so both say the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// DOSBox keeps Z: for itself.
inline constexpr char kDosboxOwnDrive = 'Z';

struct Mount {
  char letter;
  std::string host;  // as the drive variable gives it
};

// True for a name DOS starts as a program: one ending in .COM or .EXE, in any case.
bool HasDosProgramName(const std::string& name);

// The board's mapped drives DOSBox mounts: every TARVIK_DRIVE_X but Z.
std::vector<Mount> BoardMounts();

// DOSBox's name for the entry `name` of a directory whose entries, in the order the directory
// lists them, are `entries`: an 8.3 name in upper case, a longer one as the first letters of
// its name, '~', its number among the entries that share those letters, and its extension's
// first three letters. Nothing when DOSBox's name cannot be told: a name with spaces, several
// dots, a leading dot or letters outside ASCII, or one whose short name another entry's may
// clash with.
std::optional<std::string> DosboxName(std::string_view name,
                                      const std::vector<std::string>& entries);

// Where a host file or directory is under DOSBox.
struct DosboxPlace {
  enum class Kind { kOnDrive, kOffDrives, kNoName };
  Kind kind = Kind::kOffDrives;
  char letter = 0;
  std::string dos_dir;     // below the drive's root, DOSBox's names: "\NODES\NODE-O~1", "\"
  bool shortened = false;  // a component is reached through DOSBox's short name for it
  std::string problem;     // kNoName: which component and why
};

// The place of a real host path (links resolved) on the deepest mount holding it; the
// mounts' real host paths are `real_roots`, in the same order.
DosboxPlace LocateOnMounts(const std::string& real_path, const std::vector<Mount>& mounts,
                           const std::vector<std::string>& real_roots);

// The working directory under DOSBox.
DosboxPlace DosboxWorkingDirectory(const std::vector<Mount>& mounts);

// The DOS path DOSBox starts `program` (TARVIK_DOSBOX_PROGRAM) under: "C:\BIMODEM\XFER.COM",
// in DOSBox's names. Nothing, with the mistake in `problem`, when DOSBox cannot start it: not
// a file the door's user can read, no .COM or .EXE file, on Z: or on no mounted drive, or a
// name DOSBox shows in a way that cannot be told.
std::optional<std::string> DosboxProgramPath(const std::string& program,
                                             const std::vector<Mount>& mounts,
                                             std::string* problem);

}  // namespace tarvik
