/*
 * Opens a file only if it is regular, checking by path before the open and by descriptor after it,
 * and reads whole files on top of that. Refusals are reported through errno, which NotARegularFile
 * interprets.
 */
#include "platform/host/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarvik {

namespace {

int RefusalFor(mode_t mode) {
  return S_ISDIR(mode) ? EISDIR : ENXIO;
}

}  // namespace

int OpenRegularFile(const std::string& host, int flags, mode_t mode) {
  struct stat before {};
  // When stat itself fails the open still goes ahead, so O_CREAT can make a new file and errno
  // comes from open.
  if (::stat(host.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    errno = RefusalFor(before.st_mode);
    return -1;
  }
  int fd = ::open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY, mode);
  if (fd < 0) return -1;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    // errno is set after the close, which could overwrite it. If fstat failed, the zeroed mode
    // gives ENXIO.
    int refusal = RefusalFor(opened.st_mode);
    ::close(fd);
    errno = refusal;
    return -1;
  }
  // Regular files ignore it, but whatever reads the descriptor later need not know that.
  int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> ReadRegularFile(const std::string& host) {
  int fd = OpenRegularFile(host, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char block[4096];
  for (;;) {
    ssize_t got = ::read(fd, block, sizeof block);
    // A signal may interrupt a read before any data arrives; the read is simply repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      if (got < 0) return std::nullopt;
      return bytes;
    }
    bytes.append(block, static_cast<std::size_t>(got));
  }
}

bool NotARegularFile(int posix_error) {
  return posix_error == EISDIR || posix_error == ENXIO;
}

}  // namespace tarvik
