#include "floor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace tarvik::bench {
namespace {

bool ReadAll(const std::string& path, std::string* out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out->append(buf, static_cast<std::size_t>(n));
  close(fd);
  return n == 0;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes, int flags, bool sync) {
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && (!sync || fsync(fd) == 0);
  return close(fd) == 0 && ok;
}

bool SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

bool RunTransferProgram(const std::string& program) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const char* argv[] = {program.c_str(), "/\x10", "T$R$V$K.TMP", nullptr};
    execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One listing copied to Files.New and put in its place.
bool CopyListing(const std::string& dir, bool sync) {
  std::string bytes;
  std::string listing = dir + "/FILES.BBS";
  std::string copy = dir + "/Files.New";
  return ReadAll(listing, &bytes) && WriteFile(copy, bytes, O_CREAT | O_TRUNC, sync) &&
         rename(copy.c_str(), listing.c_str()) == 0 && (!sync || SyncDirectory(dir));
}

bool RunOp(const std::string& op, const std::string& rel, const std::string& payload, bool sync) {
  std::string bytes;
  struct stat st {};
  if (op == "read") return ReadAll(rel, &bytes);
  if (op == "write") return WriteFile(rel, payload, O_CREAT | O_TRUNC, false);
  if (op == "append") return WriteFile(rel, payload, O_APPEND, false);
  if (op == "sim") return RunTransferProgram(rel);
  if (op == "consume") return ReadAll(rel, &bytes) && unlink(rel.c_str()) == 0;
  if (op == "stat") return stat(rel.c_str(), &st) == 0;
  if (op == "record") {
    return ReadAll(rel, &bytes) && WriteFile(rel, bytes, O_TRUNC, sync);
  }
  if (op == "rewrite") return CopyListing(rel, sync);
  return false;
}

}  // namespace

int RunFileFloor(const std::string& work_list, bool sync) {
  std::string work = test::ReadHostFile(work_list);
  std::size_t at = 0;
  while (at < work.size()) {
    std::size_t end = work.find('\n', at);
    if (end == std::string::npos) end = work.size();
    std::istringstream line(work.substr(at, end - at));
    at = end + 1;
    std::string op, rel;
    std::size_t size = 0;
    line >> op >> rel >> size;
    std::string payload = work.substr(at, size);
    at += size;
    if (!RunOp(op, rel, payload, sync)) {
      std::fprintf(stderr, "floor: %s %s failed\n", op.c_str(), rel.c_str());
      return 1;
    }
  }
  return 0;
}

int RunReadFloor(int fd, std::size_t bytes) {
  char buf[4096];
  std::size_t got = 0;
  while (got < bytes) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return 1;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

int RunEchoFloor(int fd) {
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, -1) < 0) continue;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return 0;
    if (!WriteAll(fd, std::string(buf, static_cast<std::size_t>(n)))) return 0;
  }
}

}  // namespace tarvik::bench
