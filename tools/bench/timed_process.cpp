#include "timed_process.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "common/start_program.h"
#include "support/temp_dir.h"

namespace tarvik::bench {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// The high-water mark of resident memory in /proc/PID/status, once the child runs the
// program `name` (before its exec it is still a copy of the bench); 0 until then.
long ProgramPeakKb(const std::string& status_path, const std::string& name) {
  std::string text = test::ReadHostFile(status_path);
  std::size_t at = text.find("Name:\t");
  if (at == std::string::npos || text.compare(at + 6, name.size() + 1, name + "\n") != 0) return 0;
  at = text.find("VmHWM:");
  return at == std::string::npos ? 0 : std::strtol(text.c_str() + at + 6, nullptr, 10);
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

LocalScreen::LocalScreen() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  Check(master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0, "openpt");
  char name[128];
  Check(ptsname_r(master_, name, sizeof name) == 0, "ptsname");
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  Check(slave_ >= 0, "open pty");
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ioctl(slave_, TIOCSWINSZ, &ws);
  Check(pipe2(stop_, O_CLOEXEC) == 0, "pipe");
  reader_ = std::thread([this] {
    char buf[65536];
    for (;;) {
      pollfd p[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(p, 2, -1) < 0) continue;
      if (p[1].revents != 0) return;
      if (p[0].revents & POLLIN) {
        if (read(master_, buf, sizeof buf) < 0) return;
      } else if (p[0].revents != 0) {
        // No process holds the terminal open for a moment (our own end stays open, so
        // this is rare): wait for the next writer.
        usleep(1000);
      }
    }
  });
}

LocalScreen::~LocalScreen() {
  ssize_t ignored = write(stop_[1], "x", 1);
  (void)ignored;
  reader_.join();
  close(stop_[0]);
  close(stop_[1]);
  close(slave_);
  close(master_);
}

namespace {

// Started as a board starts a door, with a spawn that does not copy the bench (see
// common/start_program.h): a fork of the bench would cost with the bench's own size, and every
// figure that counts a start would carry that cost.
pid_t Spawn(const std::vector<std::string>& argv, const test::ProcessOptions& options,
            int stdio_fd) {
  ProgramStart start;
  start.argv = argv;
  start.cwd = options.cwd;
  start.env = options.env;
  for (int fd = 0; fd <= 2; ++fd) start.descriptors.emplace_back(fd, stdio_fd);
  start.descriptors.insert(start.descriptors.end(), options.inherit.begin(), options.inherit.end());
  pid_t pid = StartProgram(start);
  Check(pid >= 0, "spawn");
  return pid;
}

}  // namespace

TimedProcess::TimedProcess(const std::vector<std::string>& argv,
                           const test::ProcessOptions& options, int stdio_fd, Watch watch) {
  for (auto [child_fd, parent_fd] : options.inherit) {
    Check(child_fd != parent_fd, "a descriptor inherited under its own number");
  }
  started_ = Clock::now();
  pid_ = Spawn(argv, options, stdio_fd);
  if (watch == Watch::kTimeAndMemory) {
    sampling_ = true;
    std::string name = std::filesystem::path(argv[0]).filename().string().substr(0, 15);
    sampler_ = std::thread([this, name] {
      std::string status = "/proc/" + std::to_string(pid_) + "/status";
      while (sampling_) {
        long kb = ProgramPeakKb(status, name);
        if (kb > peak_kb_) peak_kb_ = kb;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
  }
}

TimedProcess::~TimedProcess() {
  StopSampling();
}

void TimedProcess::StopSampling() {
  if (!sampler_.joinable()) return;
  sampling_ = false;
  sampler_.join();
}

double TimedProcess::CpuSecondsSoFar() const {
  clockid_t clock;
  timespec t{};
  if (clock_getcpuclockid(pid_, &clock) == 0 && clock_gettime(clock, &t) == 0) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  }
  return 0;
}

Measured TimedProcess::Wait() {
  // The child is left unreaped until the last sample, so its number cannot pass to another.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  StopSampling();
  int status = 0;
  rusage ru{};
  while (wait4(pid_, &status, 0, &ru) < 0 && errno == EINTR) {
  }
  Measured m;
  m.peak_kb = peak_kb_;
  m.wall_ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
  m.cpu_seconds = Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
  m.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return m;
}

Measured RunTimed(const std::vector<std::string>& argv, const test::ProcessOptions& options,
                  int stdio_fd, Watch watch) {
  return TimedProcess(argv, options, stdio_fd, watch).Wait();
}

}  // namespace tarvik::bench
