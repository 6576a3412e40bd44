/*
 * Builds the command prefix that takes root's rights from a program, proving it with a trial run
 * before handing it out, and loosens a tree's modes to match.
 */
#include "support/door_user.h"

#include <unistd.h>

#include "support/run_process.h"

namespace tarvik::test {

std::optional<std::vector<std::string>> DoorUserLauncher(std::string* why) {
  if (geteuid() != 0) return std::vector<std::string>{};
  if (access("/usr/bin/setpriv", X_OK) != 0) {
    *why = "setpriv (util-linux) is missing";
    return std::nullopt;
  }
  // Root's supplementary groups are cleared as well, since they could still grant access.
  std::vector<std::string> launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                       "--clear-groups"};
  std::vector<std::string> probe = launcher;
  // Run as that user, this fails when a folder on the way to the door denies entry.
  probe.insert(probe.end(), {"/usr/bin/test", "-x", std::string(TARVIK_BUILD_DIR) + "/tarvik"});
  if (RunProcess(probe).exit_code != 0) {
    *why = "the build's programs lie in a folder the unprivileged user cannot enter";
    return std::nullopt;
  }
  return launcher;
}

void OpenToEveryone(const std::filesystem::path& tree) {
  namespace fs = std::filesystem;
  fs::permissions(tree, fs::perms::all);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree)) {
    // Setting permissions follows links, so a link's target, perhaps outside the tree, would be
    // changed.
    if (entry.is_symlink()) continue;
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms::all : fs::perms(0666));
  }
}

}  // namespace tarvik::test
