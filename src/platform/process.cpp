#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "platform/dos_error.h"
#include "platform/environment.h"
#include "platform/lent_line.h"
#include "platform/host_path.h"

extern char** environ;

namespace tarvik {
namespace {

// The loader's number for each reason a start can fail. Reasons DOS never had get the
// nearest one, so the run always reports a start failure instead of judging an exit code.
int DosErrorForStart(int err, const std::string& program) {
  switch (err) {
    case ENOENT:
      return HostDirectoryExists(HostParentOf(program)) ? kDosFileNotFound : kDosPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case ENOEXEC:
    case ELIBBAD:
      return kDosBadFormat;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
      return kDosNotEnoughMemory;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    default:  // EACCES, EPERM, ETXTBSY, EISDIR and anything else that refuses the file
      return kDosAccessDenied;
  }
}

std::vector<int> OpenDescriptors() {
  std::vector<int> fds;
  DIR* dir = opendir("/proc/self/fd");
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
    if (ec == std::errc() && end == name.data() + name.size() && fd != own) fds.push_back(fd);
  }
  closedir(dir);
  return fds;
}

class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Standard output and standard error to a host file, created or emptied.
  int SendOutputTo(const std::string& output) {
    int rc = posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, output.c_str(),
                                              O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
    return rc;
  }

  int Prepare(std::span<const int> keep_open) {
    for (int fd : OpenDescriptors()) {
      if (fd <= 2) continue;
      bool keep = std::find(keep_open.begin(), keep_open.end(), fd) != keep_open.end();
      // A dup onto itself clears close-on-exec, so the line survives the start whatever
      // flags it was opened with.
      int rc = keep ? posix_spawn_file_actions_adddup2(&actions_, fd, fd)
                    : posix_spawn_file_actions_addclose(&actions_, fd);
      if (rc != 0) return rc;
    }
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    int rc = posix_spawnattr_setsigmask(&attr_, &none);
    if (rc == 0) rc = posix_spawnattr_setsigdefault(&attr_, &all);
    if (rc == 0)
      rc = posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    return rc;
  }

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

ChildEnd EndFromStatus(int status) {
  ChildEnd end;
  if (WIFSIGNALED(status)) {
    end.by_signal = true;
    end.signal = WTERMSIG(status);
  } else {
    end.exit_code = static_cast<uint8_t>(WEXITSTATUS(status) & 0xFF);
  }
  return end;
}

ChildEnd WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return ChildEnd{.by_signal = true};
  }
  return EndFromStatus(status);
}

std::vector<char*> ArgvOf(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

ChildEnd RunChild(const std::string& program, const std::vector<std::string>& args,
                  std::span<const int> keep_open) {
  std::vector<char*> argv = ArgvOf(program, args);
  SpawnSetup setup;
  int rc = setup.Prepare(keep_open);
  if (rc != 0) return ChildEnd{.dos_error = DosErrorForStart(rc, program)};
  pid_t pid = 0;
  rc = posix_spawn(&pid, program.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
  if (rc != 0) return ChildEnd{.dos_error = DosErrorForStart(rc, program)};
  return WaitFor(pid);
}

StartedChild StartChild(const std::string& program, const std::vector<std::string>& args,
                        const std::string& output) {
  std::vector<char*> argv = ArgvOf(program, args);
  SpawnSetup setup;
  int rc = setup.Prepare({});
  if (rc == 0) rc = setup.SendOutputTo(output);
  if (rc != 0) return StartedChild{.dos_error = DosErrorForStart(rc, program)};
  pid_t pid = 0;
  rc = posix_spawn(&pid, program.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
  if (rc != 0) return StartedChild{.dos_error = DosErrorForStart(rc, program)};
  return StartedChild{.pid = pid};
}

std::optional<ChildEnd> PollChild(int pid) {
  int status = 0;
  pid_t rc = waitpid(pid, &status, WNOHANG);
  if (rc == 0 || (rc < 0 && errno == EINTR)) return std::nullopt;
  if (rc < 0) return ChildEnd{.by_signal = true};
  return EndFromStatus(status);
}

ChildEnd KillChild(int pid) {
  kill(pid, SIGKILL);
  return WaitFor(pid);
}

std::vector<int> CallerLineDescriptors() {
  std::vector<int> fds;
  for (int port = 1; port <= 4; ++port) {
    std::optional<LentLine> lent = FindLentLine(port);
    if (lent && lent->fd > 2) fds.push_back(lent->fd);
  }
  return fds;
}

uint16_t FreeMemoryKB() {
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  unsigned long long kb = static_cast<unsigned long long>(pages) * page_size / 1024;
  return static_cast<uint16_t>(std::min<unsigned long long>(kb, 65535));
}

}  // namespace tarvik
