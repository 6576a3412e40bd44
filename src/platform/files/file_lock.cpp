// Locks on shared files. flock locks belong to the open file, so no other open or close of
// the same file in this process drops them (as a classic record lock would be), and the
// board's own scripts can take them with flock(1). NFS and SMB clients carry them out as
// byte-range locks over the whole file, which reach every machine that mounts the share.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "platform/files/dos_path.h"
#include "platform/files/file.h"
#include "platform/files/file_fault.h"
#include "platform/host/file_errno.h"
#include "platform/host/regular_file.h"
#include "platform/os/run_signal_set.h"
#include "platform/os/signals.h"

namespace tarvik {
namespace {

using Clock = std::chrono::steady_clock;

void (*g_lock_wait_ending)() = nullptr;

// The timer's signal only has to interrupt the blocked lock call.
void WakeUp(int) {}

// A timer that interrupts this thread's blocking calls once `wait` is over. Its signal
// repeats, so a signal that lands just before the call is entered cannot leave the call
// blocked for good.
class DeadlineAlarm {
 public:
  explicit DeadlineAlarm(Clock::duration wait) {
    struct sigaction sa {};
    sa.sa_handler = WakeUp;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: the blocked call returns EINTR
    sigaction(SIGALRM, &sa, &old_action_);
    // The run's own signals come in too, so that SIGTERM or SIGHUP can end the wait.
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, SIGALRM);
    for (int signo : kRunSignals) sigaddset(&wake, signo);
    pthread_sigmask(SIG_UNBLOCK, &wake, &old_mask_);
    struct sigevent ev {};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = SIGALRM;
    ev._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    armed_ = timer_create(CLOCK_MONOTONIC, &ev, &timer_) == 0;
    if (!armed_) return;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    if (ns <= 0) ns = 1;
    struct itimerspec spec {};
    spec.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
    spec.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
    spec.it_interval.tv_nsec = 20 * 1000 * 1000;
    timer_settime(timer_, 0, &spec, nullptr);
  }
  ~DeadlineAlarm() {
    if (armed_) timer_delete(timer_);
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    sigaction(SIGALRM, &old_action_, nullptr);
  }
  DeadlineAlarm(const DeadlineAlarm&) = delete;
  DeadlineAlarm& operator=(const DeadlineAlarm&) = delete;
  bool armed() const { return armed_; }

 private:
  struct sigaction old_action_ {};
  sigset_t old_mask_{};
  timer_t timer_{};
  bool armed_ = false;
};

// A file system that keeps no locks at all: the file is used as it was before locking.
bool KeepsNoLocks(int posix_error) {
  return posix_error == ENOLCK || posix_error == EOPNOTSUPP || posix_error == ENOSYS;
}

// Takes the exclusive lock, blocking until it is free or the wait is over. Returns 0, an
// errno, or ETIMEDOUT.
int LockExclusive(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
  if (KeepsNoLocks(errno)) return 0;
  if (errno != EWOULDBLOCK) return errno;
  auto wait = std::chrono::milliseconds(LockWaitMilliseconds(kLockWaitMilliseconds));
  Clock::time_point deadline = Clock::now() + wait;
  DeadlineAlarm alarm(wait);
  if (!alarm.armed()) return errno;
  for (;;) {
    if (::flock(fd, LOCK_EX) == 0) return 0;
    if (errno != EINTR) return errno;
    if (TerminationSignal() != 0 && g_lock_wait_ending != nullptr) g_lock_wait_ending();
    if (Clock::now() >= deadline) return ETIMEDOUT;
  }
}

// Which file a descriptor is open on, as the file's server knows it now: asked with force, a
// network or FUSE client goes to its server rather than to its attribute cache.
struct FileIdentity {
  uint32_t dev_major = 0, dev_minor = 0;
  uint64_t ino = 0;
  bool operator==(const FileIdentity&) const = default;
};

bool IdentityOf(int fd, FileIdentity* id) {
  struct statx st {};
  if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_INO, &st) == 0) {
    *id = {st.stx_dev_major, st.stx_dev_minor, st.stx_ino};
    return true;
  }
  struct stat plain {};  // where statx is refused, as some sandboxes do
  if (fstat(fd, &plain) != 0) return false;
  *id = {major(plain.st_dev), minor(plain.st_dev), plain.st_ino};
  return true;
}

// Whether `host` still names the locked file: 0 when it does, -1 when it names another file
// or none, else the errno that kept it from being told. Another machine's node may have
// renamed a new file over it, or removed it, while this one waited for the lock. A stat() of
// the name could be answered from a network client's cache and match the old file; opening
// the name makes an NFS client revalidate it with its server (close-to-open consistency), so
// the comparison is made with whatever file the name leads to now.
int CheckStillNamed(const std::string& host, int locked) {
  FileIdentity held, named;
  if (!IdentityOf(locked, &held)) return errno;
  int fd = OpenRegularFile(host, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR || NotARegularFile(errno) ? -1 : errno;
  bool known = IdentityOf(fd, &named);
  int identity_errno = errno;
  ::close(fd);
  if (!known) return identity_errno;
  return named == held ? 0 : -1;
}

// Opens the file, creating it only when it does not exist: two nodes creating it at once
// both end up with the one file.
int OpenOrCreate(const std::string& host, int flags, WhenMissing missing, bool* created) {
  *created = false;
  for (;;) {
    if (int injected = InjectedFault(FileOp::kOpen, host)) {
      errno = injected;
      return -1;
    }
    int fd = OpenRegularFile(host, flags);
    if (fd >= 0 || errno != ENOENT || missing == WhenMissing::kFail) return fd;
    fd = OpenRegularFile(host, flags | O_CREAT | O_EXCL);
    if (fd >= 0) {
      *created = true;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
}

// NFS and SMB clients lock through a byte-range lock on the whole file, which they take
// exclusively only through a descriptor open for writing: a file that is only to be read is
// opened for writing all the same. One the door may only read is opened for reading, and
// its lock is what the file system makes of that.
int OpenForLocking(const std::string& host, OpenMode mode, WhenMissing missing, bool* created) {
  int fd = OpenOrCreate(host, O_CLOEXEC | O_RDWR, missing, created);
  if (fd >= 0 || mode != OpenMode::kRead || (errno != EACCES && errno != EROFS && errno != EPERM))
    return fd;
  return OpenOrCreate(host, O_CLOEXEC | O_RDONLY, missing, created);
}

}  // namespace

void SetLockWaitEnding(void (*end_run)()) {
  g_lock_wait_ending = end_run;
}

DosError File::OpenLocked(std::string_view dos_path, OpenMode mode, WhenMissing missing, File* out,
                          bool* created) {
  *out = File();
  if (created != nullptr) *created = false;
  ResolvedPath p = ResolveDosPath(dos_path);
  if (p.drive_unmapped) return kDosPathNotFound;
  if (dos_path.empty()) return kDosFileNotFound;
  for (;;) {
    bool made = false;
    int fd = OpenForLocking(p.host, mode, missing, &made);
    if (fd < 0) return DosErrorFromErrno(errno, p.host);
    File file;
    file.fd_ = fd;
    file.host_path_ = p.host;
    if (int lock_errno = LockExclusive(fd); lock_errno != 0) {
      return lock_errno == ETIMEDOUT ? kDosLockViolation : DosErrorFromErrno(lock_errno, p.host);
    }
    int named = CheckStillNamed(p.host, fd);
    if (named > 0) return DosErrorFromErrno(named, p.host);
    if (named == 0) {
      *out = std::move(file);
      if (created != nullptr) *created = made;
      return kDosOk;
    }
    // Replaced or removed while this node waited: the lock guards a file nobody reads any more.
  }
}

LockTrial TryLock(std::string_view dos_path, OpenMode mode, DosError* dos_error) {
  *dos_error = kDosOk;
  ResolvedPath p = ResolveDosPath(dos_path);
  if (p.drive_unmapped || dos_path.empty()) return LockTrial::kMissing;
  bool made = false;
  int fd = OpenForLocking(p.host, mode, WhenMissing::kFail, &made);
  if (fd < 0) {
    int open_errno = errno;
    *dos_error = DosErrorFromErrno(open_errno, p.host);
    return open_errno == ENOENT ? LockTrial::kMissing : LockTrial::kRefused;
  }
  LockTrial trial = LockTrial::kTaken;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (KeepsNoLocks(errno)) {
      trial = LockTrial::kNoLocks;
    } else if (errno == EWOULDBLOCK) {
      trial = LockTrial::kBusy;
    } else {
      *dos_error = DosErrorFromErrno(errno, p.host);
      trial = LockTrial::kRefused;
    }
  }
  ::close(fd);  // lets the lock go
  return trial;
}

}  // namespace tarvik
