#include "floor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "board/file_names.h"

namespace tarvik::bench {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes: if 4 of 10 go out, the next call starts at offset 4
    // with 6 left.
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
  // close comes first in the test so that the descriptor is released even after a failed write.
  return close(fd) == 0 && ok;
}

bool SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// Copies `from` into `to` a block at a time through one buffer on the stack: a buffer the
// size of the file would cost fresh pages or none, as the bench's own heap happens to stand.
bool CopyInBlocks(int from, int to) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(from, buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, std::string_view(buf, static_cast<std::size_t>(n)))) return false;
  }
}

// One file copied beside itself and put in its place, both the copy and the directory synced.
bool ReplaceFile(const std::string& file, const std::string& copy) {
  std::size_t slash = file.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : file.substr(0, slash);
  int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The copy must be on disk before the rename, or a crash could leave the file's name on
  // incomplete data.
  bool ok = out >= 0 && CopyInBlocks(in, out) && fsync(out) == 0;
  if (out >= 0 && close(out) != 0) ok = false;
  close(in);
  return ok && rename(copy.c_str(), file.c_str()) == 0 && SyncDirectory(dir);
}

bool RunOp(const std::string& op, const std::string& path, const std::string& payload) {
  if (op == "append") return WriteFile(path, payload, O_APPEND, false);
  // The bench board's listings are in capitals; the copy has the name the door gives its own.
  if (op == "rewrite")
    return ReplaceFile(path + "/FILES.BBS", path + "/" + std::string(kListingCopy));
  if (op == "replace") return ReplaceFile(path, path + ".new");
  return false;
}

}  // namespace

bool RunFileWork(const std::string& work) {
  std::size_t at = 0;
  while (at < work.size()) {
    std::size_t end = work.find('\n', at);
    if (end == std::string::npos) end = work.size();
    std::istringstream line(work.substr(at, end - at));
    at = end + 1;
    std::string op, rel;
    std::size_t size = 0;
    line >> op >> rel >> size;
    // The payload is taken by count, so it may hold newlines. For "append A 5", newline, "hello",
    // the payload starts at 11 and the next entry at 16. An entry without a size leaves it 0 and
    // takes no payload.
    std::string payload = work.substr(at, size);
    at += size;
    if (!RunOp(op, rel, payload)) {
      std::fprintf(stderr, "floor: %s %s failed\n", op.c_str(), rel.c_str());
      return false;
    }
  }
  return true;
}

int RunReadFloor(int fd, std::size_t bytes) {
  char buf[4096];
  std::size_t got = 0;
  while (got < bytes) {
    ssize_t n = read(fd, buf, sizeof buf);
    // A line that ends before the full count is a failure; the last block may overshoot the count.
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
