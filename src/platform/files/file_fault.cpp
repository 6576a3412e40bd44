#include "platform/files/file_fault.h"

#ifdef TARVIK_FAULT_INJECTION

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/files/dos_path.h"

namespace tarvik {
namespace {

// "KILL" as the error: the run dies of SIGKILL just before the operation, which lets a test
// kill the door at every step of a session.
constexpr int kKillInstead = -9;

constexpr const char* kOpNames[] = {"open", "read", "write", "sync", "rename", "delete"};

struct ErrnoName {
  const char* name;
  int value;
};
constexpr ErrnoName kErrnoNames[] = {
    {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EFBIG", EFBIG}, {"EIO", EIO},
    {"EACCES", EACCES}, {"EPERM", EPERM},   {"EROFS", EROFS}, {"ENOENT", ENOENT},
    {"EMFILE", EMFILE}, {"ENOMEM", ENOMEM}, {"EINTR", EINTR}, {"EBUSY", EBUSY},
};

struct Plan {
  int op = -1;  // none
  long nth = 0;
  int posix_error = ENOSPC;
};

int ErrnoFromName(std::string_view name) {
  if (name == "KILL") return kKillInstead;
  for (const ErrnoName& e : kErrnoNames) {
    if (name == e.name) return e.value;
  }
  return std::atoi(std::string(name).c_str());
}

Plan ReadPlan() {
  Plan plan;
  const char* spec = std::getenv("TARVIK_FAIL_OP");
  if (spec == nullptr) return plan;
  std::string_view s(spec);
  std::size_t colon = s.find(':');
  if (colon == std::string_view::npos) return plan;
  std::string_view kind = s.substr(0, colon);
  std::string_view rest = s.substr(colon + 1);
  std::size_t second = rest.find(':');
  plan.nth = std::atol(std::string(rest.substr(0, second)).c_str());
  if (second != std::string_view::npos) plan.posix_error = ErrnoFromName(rest.substr(second + 1));
  for (int i = 0; i < static_cast<int>(std::size(kOpNames)); ++i) {
    if (kind == kOpNames[i]) plan.op = i;
  }
  return plan;
}

std::string_view LastComponent(std::string_view host) {
  auto slash = host.find_last_of('/');
  return slash == std::string_view::npos ? host : host.substr(slash + 1);
}

void Trace(FileOp op, std::string_view host_path) {
  const char* trace = std::getenv("TARVIK_FAULT_TRACE");
  if (trace == nullptr || *trace == '\0') return;
  std::string line =
      std::string(kOpNames[static_cast<int>(op)]) + " " + std::string(host_path) + "\n";
  int fd = ::open(trace, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::write(fd, line.data(), line.size()) < 0) {
    // A trace that cannot be written only makes the test's count wrong, which it will see.
  }
  ::close(fd);
}

constexpr int kKinds = static_cast<int>(std::size(kOpNames));
long g_counts[kKinds] = {};

}  // namespace

void ResetFileOpCounts() {
  for (long& c : g_counts) c = 0;
}

int InjectedFault(FileOp op, std::string_view host_path) {
  // Listings are replaced on threads of their own: operations are counted and traced one at a
  // time.
  static std::mutex one_at_a_time;
  std::lock_guard<std::mutex> hold(one_at_a_time);
  // Read each time, so that a test changing the plan within one process starts counting anew.
  static std::string last_spec;
  const char* spec = std::getenv("TARVIK_FAIL_OP");
  if (std::string_view(spec == nullptr ? "" : spec) != last_spec) {
    last_spec = spec == nullptr ? "" : spec;
    ResetFileOpCounts();
  }
  const Plan plan = ReadPlan();
  Trace(op, host_path);
  int index = static_cast<int>(op);
  long n = ++g_counts[index];
  if (index == plan.op && n == plan.nth) {
    if (plan.posix_error == kKillInstead) ::kill(::getpid(), SIGKILL);
    return plan.posix_error;
  }
  if (op == FileOp::kWrite) {
    const char* name = std::getenv("TARVIK_FAIL_WRITE");
    if (name != nullptr && *name != '\0' && DosNamesEqual(LastComponent(host_path), name)) {
      return ENOSPC;
    }
  }
  return 0;
}

long LockWaitMilliseconds(long normal) {
  const char* wait = std::getenv("TARVIK_LOCK_WAIT");
  if (wait == nullptr || *wait == '\0') return normal;
  return static_cast<long>(std::atof(wait) * 1000);
}

}  // namespace tarvik

#endif  // TARVIK_FAULT_INJECTION
