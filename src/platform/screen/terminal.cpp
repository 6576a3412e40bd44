/*
 * Opens the console's descriptors and moves bytes through them with plain POSIX calls. Each
 * factory sets the descriptors and which of them are owned; for a terminal it also keeps a
 * snapshot of the modes. SetModes starts from that snapshot both to take the keyboard over and to
 * give it back, and the destructor gives it back if that is still due. Reading polls and never
 * waits; once the keyboard is lost, InputHandle gives -1, so nobody waits on a dead descriptor.
 */
#include "platform/screen/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace tarvik {

// Completed here, before the destructor that deletes it, so that terminal.h needs no termios.h.
struct ConsoleDevice::Modes {
  termios modes{};
};

namespace {

// Compares device numbers, so two separately opened descriptors of one terminal match. Both must
// be character devices, as st_rdev identifies nothing for a regular file.
bool SameTerminal(int a, int b) {
  struct stat sa {
  }, sb{};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev &&
         S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode);
}

// tcsetattr from a background process would stop it; with SIGTTOU blocked it goes through.
int SetAttrQuietly(int fd, const termios& modes) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  int rc = 0;
  do {
    rc = tcsetattr(fd, TCSANOW, &modes);
  } while (rc != 0 && errno == EINTR);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return rc;
}

}  // namespace

std::unique_ptr<ConsoleDevice> ConsoleDevice::None() {
  return std::unique_ptr<ConsoleDevice>(new ConsoleDevice());
}

std::unique_ptr<ConsoleDevice> ConsoleDevice::ForStandardOutput() {
  auto dev = std::unique_ptr<ConsoleDevice>(new ConsoleDevice());
  dev->output_fd_ = STDOUT_FILENO;
  if (!isatty(STDOUT_FILENO)) {
    dev->kind_ = Kind::kPlain;
    return dev;
  }
  dev->kind_ = Kind::kTerminal;
  // With input redirected from a file, say, keys still come from the terminal that shows the
  // output, opened again by name. If that fails, input_fd_ stays -1: a terminal without a
  // keyboard.
  if (isatty(STDIN_FILENO) && SameTerminal(STDIN_FILENO, STDOUT_FILENO)) {
    dev->input_fd_ = STDIN_FILENO;
  } else if (const char* name = ttyname(STDOUT_FILENO)) {
    dev->input_fd_ = open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    dev->owns_input_ = dev->input_fd_ >= 0;
  }
  dev->found_ = std::make_unique<Modes>();
  dev->have_modes_ = tcgetattr(STDOUT_FILENO, &dev->found_->modes) == 0;
  return dev;
}

std::unique_ptr<ConsoleDevice> ConsoleDevice::ForPath(const std::string& path) {
  // No O_CREAT here: this first open only finds out whether the path is a terminal. Anything else
  // is closed and opened again below for appending.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0 && !isatty(fd)) {
    close(fd);
    fd = -1;
  }
  auto dev = std::unique_ptr<ConsoleDevice>(new ConsoleDevice());
  if (fd >= 0) {
    dev->kind_ = Kind::kTerminal;
    dev->output_fd_ = fd;
    dev->owns_output_ = true;
    // One descriptor serves both ways; owns_input_ stays false, so the destructor closes it once.
    dev->input_fd_ = fd;
    dev->found_ = std::make_unique<Modes>();
    dev->have_modes_ = tcgetattr(fd, &dev->found_->modes) == 0;
    return dev;
  }
  fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  dev->kind_ = Kind::kPlain;
  dev->output_fd_ = fd;
  dev->owns_output_ = true;
  return dev;
}

ConsoleDevice::~ConsoleDevice() {
  // Must come before the closes, since restoring the modes needs the open descriptor.
  GiveBack();
  if (owns_input_ && input_fd_ >= 0 && input_fd_ != output_fd_) close(input_fd_);
  if (owns_output_ && output_fd_ >= 0) close(output_fd_);
}

void ConsoleDevice::Write(std::string_view bytes) {
  if (output_fd_ < 0) return;
  std::size_t done = 0;
  int stalls = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(output_fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A terminal that takes no more for a few seconds is not waited for any longer.
    if (n < 0 && errno == EAGAIN && stalls++ < 50) {
      // The stall count covers the whole call and progress does not reset it: at most 50 waits of
      // 100 ms, about 5 seconds, then the rest is dropped.
      pollfd p{output_fd_, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    return;
  }
}

bool ConsoleDevice::Size(int* columns, int* rows) const {
  if (kind_ != Kind::kTerminal) return false;
  winsize ws{};
  if (ioctl(output_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  *columns = ws.ws_col;
  *rows = ws.ws_row;
  return true;
}

void ConsoleDevice::SetModes(bool taken) {
  if (!have_modes_) return;
  termios modes = found_->modes;
  if (taken) {
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    modes.c_lflag |= ISIG;
    // Enter gives CR as on the PC.
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    // A stopped door would hold the caller's line and leave the terminal in these modes.
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    // Another terminal's interrupt key would signal whatever runs in its foreground, never
    // the door: there it is read as a byte.
    interrupt_in_band_ = tcgetsid(output_fd_) < 0 && modes.c_cc[VINTR] != _POSIX_VDISABLE;
    if (interrupt_in_band_) modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  }
  // taken_ changes only on success, so a failed restore is tried again by the next GiveBack.
  if (SetAttrQuietly(output_fd_, modes) == 0) taken_ = taken;
}

void ConsoleDevice::TakeOver() {
  SetModes(true);
}

void ConsoleDevice::GiveBack() {
  if (taken_) SetModes(false);
}

std::string ConsoleDevice::ReadAvailable() {
  std::string out;
  if (InputHandle() < 0) return out;
  for (;;) {
    pollfd p{input_fd_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
    if ((p.revents & POLLIN) == 0) {
      // Hung up: a keyboard that will never type again, and would wake every wait.
      keyboard_lost_ = (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
      break;
    }
    char buf[256];
    ssize_t n = ::read(input_fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    // poll promised input, so a read of 0 bytes means end of input, not an idle keyboard.
    if (n <= 0) {
      keyboard_lost_ = true;
      break;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  if (interrupt_in_band_ && !out.empty()) {
    char key = static_cast<char>(found_->modes.c_cc[VINTR]);
    // The search resumes at the erased position, so adjacent keys both count: "a", key, key, "b"
    // becomes "ab" with two interrupts.
    for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at)) {
      out.erase(at, 1);
      ++interrupts_typed_;
    }
  }
  return out;
}

bool ConsoleDevice::TakeTypedInterrupt() {
  if (interrupts_typed_ == 0) return false;
  --interrupts_typed_;
  return true;
}

void ConsoleDevice::FlushInput() {
  // Interrupts that ReadAvailable has already counted stay counted.
  if (input_fd_ >= 0) tcflush(input_fd_, TCIFLUSH);
}

}  // namespace tarvik
