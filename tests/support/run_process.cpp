/*
 * Forks a program with its standard input fed from a string and its output and errors merged into
 * one pipe, then reads that pipe to its end and reaps the child. StartProcess hands back the
 * process id and the read end. FinishProcess must follow once for each start, since it closes the
 * descriptor and collects the exit status. RunProcess does both in turn.
 */
#include "support/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace tarvik::test {

std::string TarvikBinary() {
  return TARVIK_BINARY;
}
std::string SimulatorBinary() {
  return std::string(TARVIK_BUILD_DIR) + "/tarvik-sim";
}
std::string DynamicTarvikBinary() {
  return std::string(TARVIK_BUILD_DIR) + "/tarvik-dynamic";
}
std::string ShareRulesLibrary() {
  return std::string(TARVIK_BUILD_DIR) + "/libtarvik-share-rules.so";
}

void ExecInChild(const std::vector<std::string>& argv, const ProcessOptions& options) {
  for (auto [child_fd, parent_fd] : options.inherit) {
    // dup2 gives a copy that stays open across exec, but does nothing when both numbers are equal,
    // so there the close-on-exec flag is cleared by hand.
    if (child_fd == parent_fd) {
      fcntl(child_fd, F_SETFD, 0);
    } else {
      dup2(parent_fd, child_fd);
    }
  }
  if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
  for (const auto& [name, value] : options.env) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

StartedProcess StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  int out_pipe[2], in_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(in_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(out_pipe[1], 2);
    ExecInChild(argv, options);
  }
  close(in_pipe[0]);
  // While the parent held a write end, the read in FinishProcess would never see the end of the
  // output.
  close(out_pipe[1]);
  signal(SIGPIPE, SIG_IGN);
  if (!options.input.empty()) {
    ssize_t ignored = write(in_pipe[1], options.input.data(), options.input.size());
    (void)ignored;
  }
  close(in_pipe[1]);
  return StartedProcess{pid, out_pipe[0]};
}

bool StillRunning(const StartedProcess& p) {
  // WNOWAIT leaves an ended child for FinishProcess to reap. While the child runs, WNOHANG returns
  // at once and si_pid stays 0.
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(p.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

ProcessResult FinishProcess(StartedProcess& p, int timeout_seconds) {
  ProcessResult result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  char buf[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) {
      kill(p.pid, SIGKILL);
      break;
    }
    pollfd pfd{p.output_fd, POLLIN, 0};
    int rc = poll(&pfd, 1, static_cast<int>(left));
    // An interrupted or timed-out poll goes round again, where the time left is worked out anew,
    // so the deadline holds for the whole wait.
    if (rc < 0) continue;
    if (rc == 0) continue;
    ssize_t n = read(p.output_fd, buf, sizeof buf);
    if (n <= 0) break;
    result.output.append(buf, static_cast<std::size_t>(n));
  }
  close(p.output_fd);
  p.output_fd = -1;
  int status = 0;
  waitpid(p.pid, &status, 0);
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  StartedProcess p = StartProcess(argv, options);
  return FinishProcess(p, options.timeout_seconds);
}

}  // namespace tarvik::test
