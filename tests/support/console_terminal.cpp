/*
 * Provides a pseudo-terminal and runs a program on it as its own screen and keyboard. The test
 * holds the master side, typing into it and collecting output in `drawn_`, and keeps a slave
 * descriptor open for reading the modes. RunOnTerminal forks, makes the terminal the child's
 * controlling one, then alternates between draining output and checking for the child's exit.
 */
#include "support/console_terminal.h"

#include "support/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace tarvik::test {

ConsoleTerminal::ConsoleTerminal(int columns, int rows) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    throw std::runtime_error("posix_openpt");
  }
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) throw std::runtime_error("ptsname");
  device_ = name;
  // O_NOCTTY keeps the terminal from becoming the test's own. Holding this side open also means
  // the master sees no hang-up when the program ends, so its last output can still be read.
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("open pty");
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &ws);
}

ConsoleTerminal::~ConsoleTerminal() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

termios ConsoleTerminal::Modes() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

void ConsoleTerminal::Type(std::string_view bytes) {
  ssize_t n = write(master_, bytes.data(), bytes.size());
  (void)n;
}

bool ConsoleTerminal::ReadSome(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};
  // A hang-up alone also wakes `poll`, so POLLIN is checked before reading.
  if (poll(&p, 1, timeout_ms) <= 0 || (p.revents & POLLIN) == 0) return false;
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;
  drawn_.append(buf, static_cast<std::size_t>(n));
  return true;
}

bool ConsoleTerminal::ReadUntil(std::string_view text, std::chrono::milliseconds limit,
                                std::size_t from) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (drawn_.size() >= from && drawn_.find(text, from) != std::string::npos) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return false;
    // Waits in slices of at most 100 ms, searching again after each one.
    ReadSome(static_cast<int>(std::min<long long>(left, 100)));
  }
}

void ConsoleTerminal::ReadFor(std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) ReadSome(20);
}

TerminalRun RunOnTerminal(ConsoleTerminal& terminal, const std::vector<std::string>& argv,
                          const TerminalRunOptions& options,
                          const std::function<void(int pid)>& while_running) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    // TIOCSCTTY works only for a session leader without a controlling terminal, so the new session
    // must come first.
    setsid();
    int tty = open(terminal.device().c_str(), O_RDWR);
    if (tty < 0) _exit(126);
    ioctl(tty, TIOCSCTTY, 0);
    dup2(tty, 0);
    dup2(tty, 1);
    dup2(tty, 2);
    // If the terminal opened as 0, 1 or 2, closing it would take away a standard stream.
    if (tty > 2) close(tty);
    // The signal mask survives fork and exec, so anything the test had blocked would stay blocked
    // in the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // This must not return, or the child would carry on into the parent's waiting loop below.
    ExecInChild(argv, options);
  }
  // The time limit starts only after this call. Nothing here drains the terminal meanwhile, so a
  // long callback should read it itself, or the program may block on a full buffer.
  if (while_running) while_running(pid);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  int status = 0;
  for (;;) {
    terminal.ReadFor(std::chrono::milliseconds(20));
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      // SIGKILL cannot be caught, so the blocking wait ends and reaps the child. A timeout thus
      // shows as signal 9 with exit code -1, unless the program exited just before.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
  }
  // Collects what the program drew just before it ended.
  terminal.ReadFor(std::chrono::milliseconds(50));
  TerminalRun run;
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

bool SameModes(const termios& a, const termios& b) {
  // Compared by field, so padding and other members of the structure play no part.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace tarvik::test
