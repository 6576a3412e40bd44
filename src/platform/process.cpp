/*
 * Runs other programs through a SpawnSetup whose steps each go ahead only while the ones before
 * returned 0, and turns wait statuses into ChildEnd values. RunChild blocks until its child ends.
 * A pid from StartChild must later go to PollChild or KillChild so that the child is reaped; once
 * an end has been reported the pid is no longer ours, as the system may reuse it.
 */
#include "platform/process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/lent_line.h"
#include "platform/spawn_setup.h"

namespace tarvik {
namespace {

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
  // An interrupted wait starts again. Another failure, such as ECHILD, leaves no status to read,
  // so it comes back as by_signal with signal 0.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return ChildEnd{.by_signal = true};
  }
  return EndFromStatus(status);
}

}  // namespace

ChildEnd RunChild(const std::string& program, const std::vector<std::string>& args,
                  std::span<const int> keep_open) {
  SpawnSetup setup;
  int rc = setup.KeepOnly(keep_open);
  if (rc == 0) rc = setup.DefaultSignals();
  pid_t pid = 0;
  if (rc == 0) rc = setup.Spawn(program, args, &pid);
  if (rc != 0) return ChildEnd{.dos_error = DosErrorForStart(rc, program)};
  return WaitFor(pid);
}

StartedChild StartChild(const std::string& program, const std::vector<std::string>& args,
                        const std::string& output) {
  SpawnSetup setup;
  int rc = setup.KeepOnly({});
  if (rc == 0) rc = setup.DefaultSignals();
  if (rc == 0) rc = setup.SendOutputTo(output);
  pid_t pid = 0;
  if (rc == 0) rc = setup.Spawn(program, args, &pid);
  if (rc != 0) return StartedChild{.dos_error = DosErrorForStart(rc, program)};
  return StartedChild{.pid = pid};
}

std::optional<ChildEnd> PollChild(int pid) {
  int status = 0;
  pid_t rc = waitpid(pid, &status, WNOHANG);
  // An interrupted look counts as still running; the next poll asks again.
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
    // Descriptors 0 to 2 reach the child anyway.
    if (lent && lent->fd > 2) fds.push_back(lent->fd);
  }
  return fds;
}

}  // namespace tarvik
