// Platform-internal: what a child process starts with (its descriptors, its directory, its
// signals) gathered for one posix_spawn, and the DOS loader's number for a start that failed.
// Each step returns the system's error; the first that fails ends the start.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <span>
#include <string>
#include <vector>

#include "platform/os/dos_error.h"

namespace tarvik {

class SpawnSetup {
 public:
  SpawnSetup();
  ~SpawnSetup();
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Descriptors 0 to 2 and those in `keep_open` stay open in the child, every other closes.
  [[nodiscard]] int KeepOnly(std::span<const int> keep_open);
  // Standard output and standard error to a host file, created or emptied.
  [[nodiscard]] int SendOutputTo(const std::string& output);
  // `in_out` becomes standard input and output, `errors` standard error, and nothing else stays
  // open.
  [[nodiscard]] int JoinStandardDescriptors(int in_out, int diagnostics);
  [[nodiscard]] int ChangeDirectory(const std::string& cwd);
  // The child starts with every signal at its default and none blocked.
  [[nodiscard]] int DefaultSignals();
  // The child leads a process group of its own, so that a signal can be passed to it and
  // everything it starts, and to nothing else.
  [[nodiscard]] int OwnProcessGroup();

  // Starts `program` (a host path; argv[0] is `program`) with the process's environment.
  [[nodiscard]] int Spawn(const std::string& program, const std::vector<std::string>& args,
                          pid_t* pid) const;

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

// The loader's number for each reason a start can fail. Reasons DOS never had get the
// nearest one, so the run always reports a start failure instead of judging an exit code.
[[nodiscard]] DosError DosErrorForStart(int posix_error, const std::string& program);

}  // namespace tarvik
