// Test-only, loaded with LD_PRELOAD into a dynamically linked program: a local file system
// keeps locks as a Linux NFS or SMB client does, where no such server can be had. Those
// clients emulate flock() with a byte-range lock over the whole file, so
//  - an exclusive lock needs a descriptor open for writing, a shared one a descriptor open
//    for reading (EBADF otherwise);
//  - flock and fcntl locks on one file exclude one another.
// TARVIK_SHARE_RULES adds what one kind of share does besides (words separated by commas):
//  - "smb": the lock is mandatory: while it is held, a read or write through any other
//    descriptor of the file, in any process, fails with EACCES;
//  - "nfs": stat() may answer from the client's attribute cache: a regular file's attributes
//    are those seen at the path's last open() or stat(), for TARVIK_SHARE_ATTR_SECONDS
//    (default 30), while open() revalidates them (close-to-open consistency). Each process
//    has its cache, as each machine has.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);
using StatFn = int (*)(const char*, struct stat*);
using ReadFn = ssize_t (*)(int, void*, size_t);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using PreadFn = ssize_t (*)(int, void*, size_t, off_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);

bool HasRule(const char* word) {
  const char* rules = getenv("TARVIK_SHARE_RULES");
  if (rules == nullptr) return false;
  std::size_t n = strlen(word);
  for (const char* at = rules; (at = strstr(at, word)) != nullptr; at += n) {
    bool starts = at == rules || at[-1] == ',';
    bool ends = at[n] == '\0' || at[n] == ',';
    if (starts && ends) return true;
  }
  return false;
}

bool Mandatory() {
  static const bool on = HasRule("smb");
  return on;
}

// Another open file's lock that the access would meet: a write lock stops reads, any lock
// stops writes.
bool LockedElsewhere(int fd, short access) {
  struct flock probe {};
  probe.l_type = access;
  probe.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_GETLK, &probe) != 0) return false;  // nothing that takes locks
  return probe.l_type != F_UNLCK;
}

class AttributeCache {
 public:
  static AttributeCache& Get() {
    static AttributeCache* cache = new AttributeCache;  // used until the process ends
    return *cache;
  }
  bool on() const { return on_; }

  bool Lookup(const char* path, struct stat* out) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto it = seen_.find(path);
    if (it == seen_.end() || Now() - it->second.when > seconds_) return false;
    *out = it->second.st;
    return true;
  }
  void Remember(const char* path, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return;
    std::lock_guard<std::mutex> hold(mutex_);
    seen_[path] = {st, Now()};
  }
  void Forget(const char* path) {
    std::lock_guard<std::mutex> hold(mutex_);
    seen_.erase(path);
  }

 private:
  AttributeCache() : on_(HasRule("nfs")) {
    const char* s = getenv("TARVIK_SHARE_ATTR_SECONDS");
    seconds_ = s != nullptr ? atof(s) : 30.0;
  }
  static double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
  }
  struct Seen {
    struct stat st;
    double when;
  };
  bool on_;
  double seconds_;
  std::mutex mutex_;
  std::unordered_map<std::string, Seen> seen_;
};

// What an open() of the path tells the client about it.
int Revalidated(const char* path, int fd) {
  AttributeCache& cache = AttributeCache::Get();
  if (!cache.on()) return fd;
  int err = errno;
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) == 0) {
    cache.Remember(path, st);
  } else if (fd < 0 && err == ENOENT) {
    cache.Forget(path);
  }
  errno = err;
  return fd;
}

mode_t ModeArgument(int flags, va_list ap) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

int CachedStat(StatFn real, const char* path, struct stat* st) {
  AttributeCache& cache = AttributeCache::Get();
  if (cache.on() && cache.Lookup(path, st)) return 0;
  int rc = real(path, st);
  if (rc == 0 && cache.on()) cache.Remember(path, *st);
  return rc;
}

}  // namespace

extern "C" {

int flock(int fd, int operation) noexcept {
  struct flock range {};
  range.l_whence = SEEK_SET;  // the whole file, however long it grows
  switch (operation & ~LOCK_NB) {
    case LOCK_EX:
      range.l_type = F_WRLCK;
      break;
    case LOCK_SH:
      range.l_type = F_RDLCK;
      break;
    case LOCK_UN:
      range.l_type = F_UNLCK;
      break;
    default:
      errno = EINVAL;
      return -1;
  }
  bool wait = (operation & LOCK_NB) == 0 && range.l_type != F_UNLCK;
  if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range) == 0) return 0;
  if (errno == EAGAIN || errno == EACCES) errno = EWOULDBLOCK;
  return -1;
}

ssize_t read(int fd, void* buf, size_t n) {
  static const ReadFn real = Next<ReadFn>("read");
  if (Mandatory() && LockedElsewhere(fd, F_RDLCK)) {
    errno = EACCES;
    return -1;
  }
  return real(fd, buf, n);
}

ssize_t write(int fd, const void* buf, size_t n) {
  static const WriteFn real = Next<WriteFn>("write");
  if (Mandatory() && LockedElsewhere(fd, F_WRLCK)) {
    errno = EACCES;
    return -1;
  }
  return real(fd, buf, n);
}

ssize_t pread(int fd, void* buf, size_t n, off_t at) {
  static const PreadFn real = Next<PreadFn>("pread");
  if (Mandatory() && LockedElsewhere(fd, F_RDLCK)) {
    errno = EACCES;
    return -1;
  }
  return real(fd, buf, n, at);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  static const PwriteFn real = Next<PwriteFn>("pwrite");
  if (Mandatory() && LockedElsewhere(fd, F_WRLCK)) {
    errno = EACCES;
    return -1;
  }
  return real(fd, buf, n, at);
}

int open(const char* path, int flags, ...) {
  static const OpenFn real = Next<OpenFn>("open");
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeArgument(flags, ap);
  va_end(ap);
  return Revalidated(path, real(path, flags, mode));
}

// One function in a 64-bit C library.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int dir, const char* path, int flags, ...) {
  static const OpenAtFn real = Next<OpenAtFn>("openat");
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeArgument(flags, ap);
  va_end(ap);
  int fd = real(dir, path, flags, mode);
  return dir == AT_FDCWD || path[0] == '/' ? Revalidated(path, fd) : fd;
}

int stat(const char* path, struct stat* st) noexcept {
  static const StatFn real = Next<StatFn>("stat");
  return CachedStat(real, path, st);
}

int stat64(const char* path, struct stat64* st) noexcept {
  static const StatFn real = Next<StatFn>("stat64");
  static_assert(sizeof(struct stat) == sizeof(struct stat64));
  return CachedStat(real, path, reinterpret_cast<struct stat*>(st));
}

}  // extern "C"
