#include "platform/process/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/line/lent_line.h"
#include "platform/os/signals.h"
#include "platform/os/wait.h"
#include "platform/process/spawn_setup.h"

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
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return ChildEnd{.by_signal = true};
  }
  return EndFromStatus(status);
}

// How long a child that was passed a stop signal may take to end before it is killed.
constexpr auto kStopGrace = std::chrono::seconds(5);
constexpr int kPollMs = 50;  // when the kernel gives no descriptor for the child

// While the child runs, its process group is the foreground of the controlling terminal when
// the door's was, so that the terminal's keys and reads are the child's, as they were the
// door's; the door's own group gets the terminal back afterwards.
class TerminalForeground {
 public:
  explicit TerminalForeground(pid_t child) {
    tty_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty_ < 0) return;
    if (tcgetpgrp(tty_) != getpgrp() || SetForeground(child) != 0) {
      close(tty_);
      tty_ = -1;
      return;
    }
    // The child may have touched the terminal before it had it, and been stopped for that.
    kill(-child, SIGCONT);
  }
  ~TerminalForeground() {
    if (tty_ < 0) return;
    SetForeground(getpgrp());
    close(tty_);
  }
  TerminalForeground(const TerminalForeground&) = delete;
  TerminalForeground& operator=(const TerminalForeground&) = delete;

 private:
  // A process group that is not the foreground's may set it only with SIGTTOU held back.
  int SetForeground(pid_t group) {
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    int rc = tcsetpgrp(tty_, group);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return rc;
  }

  int tty_ = -1;
};

// Waits for the child, and passes a SIGTERM or SIGHUP that reaches the door meanwhile to the
// child's process group; a child that is still there kStopGrace later is killed.
ChildEnd WaitStoppable(pid_t pid) {
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  std::optional<std::chrono::steady_clock::time_point> kill_at;
  bool killed = false;
  int status = 0;
  ChildEnd end;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      end = EndFromStatus(status);
      break;
    }
    if (r < 0 && errno != EINTR) {
      end = ChildEnd{.by_signal = true};
      break;
    }
    int timeout = pidfd >= 0 ? -1 : kPollMs;
    if (int signo = TerminationSignal(); signo != 0 && !kill_at) {
      kill(-pid, signo);
      kill_at = std::chrono::steady_clock::now() + kStopGrace;
    }
    if (kill_at && !killed) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          *kill_at - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        kill(-pid, SIGKILL);
        killed = true;
      } else {
        timeout = timeout < 0 ? static_cast<int>(left.count())
                              : std::min(timeout, static_cast<int>(left.count()));
      }
    }
    int handles[] = {pidfd};
    WaitForInput(handles, timeout);
  }
  if (pidfd >= 0) close(pidfd);
  return end;
}

}  // namespace

ChildEnd RunChild(const std::string& program, const std::vector<std::string>& args,
                  std::span<const int> keep_open) {
  SpawnSetup setup;
  int rc = setup.KeepOnly(keep_open);
  if (rc == 0) rc = setup.DefaultSignals();
  if (rc == 0) rc = setup.OwnProcessGroup();
  pid_t pid = 0;
  if (rc == 0) rc = setup.Spawn(program, args, &pid);
  if (rc != 0) return ChildEnd{.dos_error = DosErrorForStart(rc, program)};
  TerminalForeground foreground(pid);
  return WaitStoppable(pid);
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

}  // namespace tarvik
