/*
 * Collects what a child should start with and then launches it with posix_spawn. The setup methods
 * only record file actions and attributes in two shared members; the child carries them out in the
 * order added, before the program runs. Each step returns 0 or an error number, so callers chain
 * them and stop at the first failure. DosErrorForStart turns such a number into a loader error.
 */
#include "platform/process/spawn_setup.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "platform/host/file_errno.h"
#include "platform/os/dos_error.h"

extern char** environ;

namespace tarvik {
namespace {

std::vector<int> OpenDescriptors() {
  std::vector<int> fds;
  DIR* dir = opendir("/proc/self/fd");
  // Without /proc the open descriptors are unknown, so every number from 3 up to the limit, at
  // most 4095, is listed.
  if (dir == nullptr) {
    long max = std::min(sysconf(_SC_OPEN_MAX), 4096L);
    for (int fd = 3; fd < max; ++fd) fds.push_back(fd);
    return fds;
  }
  int own = dirfd(dir);
  while (dirent* e = readdir(dir)) {
    std::string_view name(e->d_name);
    int fd = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), fd);
    // The full-match test drops "." and ".."; the directory's own descriptor is left out because
    // closedir ends it before the list is used.
    if (ec == std::errc() && end == name.data() + name.size() && fd != own) fds.push_back(fd);
  }
  closedir(dir);
  return fds;
}

}  // namespace

SpawnSetup::SpawnSetup() {
  posix_spawn_file_actions_init(&actions_);
  posix_spawnattr_init(&attr_);
}

SpawnSetup::~SpawnSetup() {
  posix_spawn_file_actions_destroy(&actions_);
  posix_spawnattr_destroy(&attr_);
}

// The list is taken now, so a descriptor opened between this call and Spawn is not covered.
int SpawnSetup::KeepOnly(std::span<const int> keep_open) {
  for (int fd : OpenDescriptors()) {
    if (fd <= 2) continue;
    bool keep = std::find(keep_open.begin(), keep_open.end(), fd) != keep_open.end();
    // A dup onto itself clears close-on-exec, so the line survives the start whatever
    // flags it was opened with.
    int rc = keep ? posix_spawn_file_actions_adddup2(&actions_, fd, fd)
                  : posix_spawn_file_actions_addclose(&actions_, fd);
    if (rc != 0) return rc;
  }
  return 0;
}

int SpawnSetup::SendOutputTo(const std::string& output) {
  int rc = posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, output.c_str(),
                                            O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Copying descriptor 1 rather than opening the file twice gives both streams one offset, so
  // neither overwrites the other.
  if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
  return rc;
}

int SpawnSetup::JoinStandardDescriptors(int in_out, int diagnostics) {
  int rc = posix_spawn_file_actions_adddup2(&actions_, in_out, STDIN_FILENO);
  if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions_, in_out, STDOUT_FILENO);
  if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions_, diagnostics, STDERR_FILENO);
  // This must come last: the sources are usually above 2 themselves and have to be copied before
  // they are closed.
  if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  return rc;
}

int SpawnSetup::ChangeDirectory(const std::string& cwd) {
  // The change happens in the child before the program is executed, so a relative program path is
  // resolved against cwd.
  return posix_spawn_file_actions_addchdir_np(&actions_, cwd.c_str());
}

int SpawnSetup::DefaultSignals() {
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  int rc = posix_spawnattr_setsigmask(&attr_, &none);
  // Ignored signals stay ignored across exec, so without this a child would inherit, for example,
  // the SIGPIPE setting of IgnoreBrokenPipes.
  if (rc == 0) rc = posix_spawnattr_setsigdefault(&attr_, &all);
  if (rc == 0)
    rc = posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  return rc;
}

// Group 0 makes the child's pid its group id, which lets RunChild's helpers signal kill(-pid).
// Call it after DefaultSignals, which overwrites the flags, while this adds to them.
int SpawnSetup::OwnProcessGroup() {
  short flags = 0;
  int rc = posix_spawnattr_getflags(&attr_, &flags);
  if (rc == 0) rc = posix_spawnattr_setpgroup(&attr_, 0);
  if (rc == 0)
    rc = posix_spawnattr_setflags(&attr_, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
  return rc;
}

int SpawnSetup::Spawn(const std::string& program, const std::vector<std::string>& args,
                      pid_t* pid) const {
  // The pointers borrow from program and args, which outlive the call; the list must end in a null
  // pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return posix_spawn(pid, program.c_str(), &actions_, &attr_, argv.data(), environ);
}

DosError DosErrorForStart(int posix_error, const std::string& program) {
  switch (posix_error) {
    case ENOENT:  // a missing program or directory, and too many open files, as for a file
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EMFILE:
    case ENFILE:
      return DosErrorFromErrno(posix_error, program);
    case ENOEXEC:
    case ELIBBAD:
      return kDosBadFormat;
    // EAGAIN here means a process limit was reached, so it is reported as a lack of resources.
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
      return kDosNotEnoughMemory;
    default:  // EACCES, EPERM, ETXTBSY, EISDIR and anything else that refuses the file
      return kDosAccessDenied;
  }
}

}  // namespace tarvik
