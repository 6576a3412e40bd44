#include "platform/process/relayed_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/line/caller_connection.h"
#include "platform/line/line_io.h"
#include "platform/os/stop_signals.h"
#include "platform/process/spawn_setup.h"

namespace tarvik {

namespace {

// A transfer streams: large blocks and no look at a quiet descriptor keep the relay's system
// calls and wake-ups per byte few.
constexpr std::size_t kChunk = 65536;
constexpr auto kGrace = std::chrono::seconds(3);
// How often the child is looked for while its ends of the relay are open (a program it
// started may keep them open after it ends).
constexpr auto kReapEvery = std::chrono::milliseconds(50);
constexpr auto kGather = std::chrono::microseconds(200);
constexpr std::size_t kGathered = 16384;

// One descriptor of ours, closed by ownership.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Bytes on their way to the line: read in at the back and written out from the front, without
// moving what is left at every partial write, nor copying what a plain line takes as it is.
class OutgoingBytes {
 public:
  bool empty() const { return head_ == tail_; }
  std::size_t size() const { return tail_ - head_; }
  const char* data() const { return bytes_.data() + head_; }
  // Room for `n` more bytes at the back; Grew() says how many went there.
  char* Back(std::size_t n) {
    if (head_ > 0 && bytes_.size() - tail_ < n) {
      std::memmove(bytes_.data(), bytes_.data() + head_, size());
      tail_ -= head_;
      head_ = 0;
    }
    if (bytes_.size() - tail_ < n) bytes_.resize(tail_ + n);
    return bytes_.data() + tail_;
  }
  void Grew(std::size_t n) { tail_ += n; }
  void Append(std::string_view more) {
    std::memcpy(Back(more.size()), more.data(), more.size());
    Grew(more.size());
  }
  void Drop(std::size_t n) {
    head_ += n;
    if (head_ == tail_) clear();
  }
  void clear() { head_ = tail_ = 0; }

 private:
  std::vector<char> bytes_;
  std::size_t head_ = 0, tail_ = 0;
};

void SetNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Starts the child with its ends of the relay as descriptors 0, 1 and 2 and nothing else
// open, every signal at its default and none blocked. Returns the system's error of the start.
int Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
          int data_fd, int report_fd, pid_t* pid) {
  SpawnSetup setup;
  int rc = setup.JoinStandardDescriptors(data_fd, report_fd);
  if (rc == 0) rc = setup.ChangeDirectory(cwd);
  if (rc == 0) rc = setup.DefaultSignals();
  if (rc == 0) rc = setup.Spawn(program, args, pid);
  return rc;
}

class Relay {
 public:
  Relay(CallerConnection& line, const RelayLimits& limits, const ReportWatcher& watcher,
        const InputWatcher& input)
      : line_(line), limits_(limits), watcher_(watcher), input_(input) {}

  // The program has the caller's line itself: only its report, its end, the line's hang-up
  // and the limits are watched, and a report that grows is the transfer moving.
  void RunDirect(pid_t pid, int report_fd, RelayEnd* end) {
    pid_ = pid;
    report_.Reset(report_fd);
    end_ = end;
    last_traffic_ = std::chrono::steady_clock::now();
    while (!Reaped()) {
      pollfd p[2] = {{line_.fd(), POLLRDHUP, 0}, {report_.get(), POLLIN, 0}};
      if (line_.Lost()) p[0].fd = -1;
      if (poll(p, 2, report_.get() < 0 ? 5 : 200) > 0) {
        if ((p[0].revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0) line_.io().MarkHungUp();
        std::size_t before = end_->report.size();
        if (p[1].revents != 0) DrainReport();
        if (end_->report.size() > before) last_traffic_ = std::chrono::steady_clock::now();
      }
      CheckLimits();
    }
    DrainReport();
  }

  void Run(pid_t pid, int child_fd, int report_fd, RelayEnd* end) {
    pid_ = pid;
    child_.Reset(child_fd);
    report_.Reset(report_fd);
    end_ = end;
    Take(line_.TakePending());
    last_traffic_ = std::chrono::steady_clock::now();
    while (!Ended()) {
      Pass();
      CheckLimits();
    }
    // The child is gone: what it wrote last still goes to the caller.
    auto until = std::chrono::steady_clock::now() + kGrace;
    while (child_.get() >= 0 && std::chrono::steady_clock::now() < until) {
      if (ReadChild() == 0) break;
    }
    while (!to_line_.empty() && !line_.Lost() && std::chrono::steady_clock::now() < until) {
      WriteLine();
      if (!to_line_.empty()) Wait(50);
    }
    DrainReport();
  }

 private:
  // Which of the line, the child's data and its report have something for us.
  struct Ready {
    bool line = false, child = false, report = false;
  };

  Ready Wait(int ms) {
    pollfd p[3] = {{line_.fd(), 0, 0}, {child_.get(), 0, 0}, {report_.get(), POLLIN, 0}};
    if (to_child_.size() < kChunk) p[0].events |= POLLIN | POLLRDHUP;
    if (!to_line_.empty()) p[0].events |= POLLOUT;
    if (to_line_.size() < kChunk) p[1].events |= POLLIN;
    if (!to_child_.empty()) p[1].events |= POLLOUT;
    if (line_.Lost()) p[0].fd = -1;
    Ready ready;
    if (poll(p, 3, ms) <= 0) return ready;
    ready.line = (p[0].revents & ~POLLOUT) != 0;
    ready.child = (p[1].revents & ~POLLOUT) != 0;
    ready.report = p[2].revents != 0;
    return ready;
  }

  void Pass() {
    // While a transfer streams, a moment's pause lets what the senders write in small pieces
    // gather: they then wake the relay a few times a millisecond rather than at every write.
    if (streaming_) std::this_thread::sleep_for(kGather);
    // With the child's ends closed it is about to be reaped: look for it again soon.
    Ready ready = Wait(child_.get() < 0 && report_.get() < 0 ? 5 : 200);
    std::size_t from_line = 0, from_child = 0;
    if (ready.line && to_child_.size() < kChunk && !line_.Lost()) {
      uint8_t buf[kChunk];
      std::size_t n = line_.io().ReadAvailable(buf, sizeof buf);
      if (n > 0) {
        Take(line_.Decode({buf, n}));
        caller_spoke_ = true;
        last_traffic_ = std::chrono::steady_clock::now();
        from_line = n;
      }
    }
    WriteChild();
    if (ready.child && to_line_.size() < kChunk) from_child = ReadChild();
    WriteLine();
    // A pass that found a good block waiting goes straight on; one that found a few bytes
    // waits for more to gather, while the bytes flow one way. When they go to and fro (a
    // block, then its answer: XMODEM, YMODEM) each side waits for the other, and every pause
    // would add to every block.
    std::size_t moved = from_line + from_child;
    int way = from_line > 0 && from_child == 0 ? 1 : from_child > 0 && from_line == 0 ? 2 : 0;
    streaming_ = moved > 0 && moved < kGathered && way != 0 && way == last_way_;
    if (moved > 0) last_way_ = way;
    if (ready.report) DrainReport();
  }

  // What the caller sent, for the program unless the input watcher withholds it.
  void Take(const std::string& input) {
    if (end_->refused || input.empty()) return;
    if (input_ && !input_(input)) {
      end_->refused = true;
      Stop();
      return;
    }
    to_child_ += input;
  }

  void WriteChild() {
    while (!to_child_.empty() && child_.get() >= 0) {
      ssize_t n = send(child_.get(), to_child_.data(), to_child_.size(), MSG_NOSIGNAL);
      if (n > 0) {
        to_child_.erase(0, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      to_child_.clear();  // the child has closed its input
    }
  }

  // The bytes read from the child; 0 when none are there or nothing more will come.
  std::size_t ReadChild() {
    if (child_.get() < 0) return 0;
    ssize_t n = 0;
    if (line_.Plain()) {
      n = read(child_.get(), to_line_.Back(kChunk), kChunk);
      if (n > 0) to_line_.Grew(static_cast<std::size_t>(n));
    } else {
      char buf[kChunk];
      n = read(child_.get(), buf, sizeof buf);
      if (n > 0) to_line_.Append(line_.Encode(std::string_view(buf, static_cast<std::size_t>(n))));
    }
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    child_.Close();
    return 0;
  }

  void WriteLine() {
    if (to_line_.empty()) return;
    if (line_.Lost()) {
      to_line_.clear();
      return;
    }
    std::size_t n =
        line_.io().WriteSome(reinterpret_cast<const uint8_t*>(to_line_.data()), to_line_.size());
    to_line_.Drop(n);
    if (n > 0 && limits_.caller_receives && caller_spoke_) {
      last_traffic_ = std::chrono::steady_clock::now();
    }
  }

  void DrainReport() {
    for (;;) {
      if (report_.get() < 0) return;
      char buf[4096];
      ssize_t n = read(report_.get(), buf, sizeof buf);
      if (n > 0) {
        end_->report.append(buf, static_cast<std::size_t>(n));
        if (watcher_) watcher_(std::string_view(buf, static_cast<std::size_t>(n)));
        continue;
      }
      if (n == 0) report_.Close();
      return;
    }
  }

  void CheckLimits() {
    auto now = std::chrono::steady_clock::now();
    if (line_.Lost() && !end_->line_lost) {
      end_->line_lost = true;
      Stop();
    } else if (now >= limits_.deadline || now - last_traffic_ >= limits_.idle || StopRequested()) {
      Stop();
    }
    if (stop_sent_ && !killed_ && now - stopped_at_ >= kGrace) {
      kill(pid_, SIGKILL);
      killed_ = true;
    }
  }

  void Stop() {
    if (stop_sent_) return;
    end_->stopped = !end_->line_lost;
    kill(pid_, SIGTERM);
    stop_sent_ = true;
    stopped_at_ = std::chrono::steady_clock::now();
  }

  bool Ended() {
    auto now = std::chrono::steady_clock::now();
    if (child_.get() >= 0 && report_.get() >= 0 && now < next_reap_) return false;
    next_reap_ = now + kReapEvery;
    return Reaped();
  }

  bool Reaped() {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r != pid_) return false;
    end_->exited = WIFEXITED(status);
    end_->exit_code = end_->exited ? WEXITSTATUS(status) : 0;
    end_->signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return true;
  }

  CallerConnection& line_;
  RelayLimits limits_;
  const ReportWatcher& watcher_;
  const InputWatcher& input_;
  pid_t pid_ = -1;
  Fd child_, report_;
  RelayEnd* end_ = nullptr;
  std::string to_child_;
  OutgoingBytes to_line_;
  std::chrono::steady_clock::time_point last_traffic_, stopped_at_, next_reap_;
  bool stop_sent_ = false, killed_ = false;
  bool caller_spoke_ = false;
  bool streaming_ = false;  // the last pass moved bytes
  int last_way_ = 0;        // of the last pass that moved any: 1 from the line, 2 to it
};

}  // namespace

void IgnoreBrokenPipes() {
  signal(SIGPIPE, SIG_IGN);
}

namespace {

// The program on the caller's line itself (see RelayLimits::direct_when_plain).
RelayEnd RunDirect(CallerConnection& line, const std::string& program,
                   const std::vector<std::string>& args, const std::string& cwd,
                   const RelayLimits& limits, const ReportWatcher& watcher) {
  RelayEnd end;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    end.dos_error = DosErrorForStart(errno, program);
    return end;
  }
  Fd report_ours(report[0]), report_theirs(report[1]);
  pid_t pid = -1;
  if (int spawn_errno = Spawn(program, args, cwd, line.fd(), report_theirs.get(), &pid);
      spawn_errno != 0) {
    end.dos_error = DosErrorForStart(spawn_errno, program);
    return end;
  }
  end.started = true;
  report_theirs.Close();
  SetNonBlocking(report_ours.get());
  Relay relay(line, limits, watcher, {});
  relay.RunDirect(pid, report_ours.Release(), &end);
  return end;
}

}  // namespace

RelayEnd RunRelayed(CallerConnection& line, const std::string& program,
                    const std::vector<std::string>& args, const std::string& cwd,
                    const RelayLimits& limits, const ReportWatcher& watcher,
                    const InputWatcher& input) {
  RelayEnd end;
  int data[2], report[2];
  if (limits.direct_when_plain && !input && line.Plain() && !line.HasPending() &&
      line.io().is_socket() && !line.Lost()) {
    return RunDirect(line, program, args, cwd, limits, watcher);
  }
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, data) != 0) {
    end.dos_error = DosErrorForStart(errno, program);
    return end;
  }
  Fd ours(data[0]), theirs(data[1]);
  if (pipe2(report, O_CLOEXEC) != 0) {
    end.dos_error = DosErrorForStart(errno, program);
    return end;
  }
  Fd report_ours(report[0]), report_theirs(report[1]);
  pid_t pid = -1;
  if (int spawn_errno = Spawn(program, args, cwd, theirs.get(), report_theirs.get(), &pid);
      spawn_errno != 0) {
    end.dos_error = DosErrorForStart(spawn_errno, program);
    return end;
  }
  end.started = true;
  theirs.Close();
  report_theirs.Close();
  // Our own ends, never the caller's line, are the ones that do not wait.
  SetNonBlocking(ours.get());
  SetNonBlocking(report_ours.get());
  Relay relay(line, limits, watcher, input);
  relay.Run(pid, ours.Release(), report_ours.Release(), &end);
  return end;
}

}  // namespace tarvik
