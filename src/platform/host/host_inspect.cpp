/*
 * Answers questions about host paths, descriptors and programs by asking the system and reporting
 * what it says. Failures come back as values, such as a default entry, kUnreadable or an empty
 * optional, so a caller can go on to describe them. Where an open might have side effects, the
 * type is found with stat first. The functions share no state and can be called in any order.
 */
#include "platform/host/host_inspect.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "platform/host/regular_file.h"

namespace tarvik {

namespace {

// Terminals by their device numbers: the console and virtual terminals (4), the controlling
// terminal and the pseudo-terminal master (5), pseudo-terminal slaves (136 to 143), serial
// ports (4 too, from 64 up).
bool IsTerminalDevice(dev_t device) {
  unsigned int kind = major(device);
  return kind == 4 || kind == 5 || (kind >= 136 && kind <= 143);
}

// The terminal test must come before the general device test, which would match terminals too.
// Block devices have their own numbering, so the major number is looked at for character devices
// only.
std::string OtherKind(const struct stat& st) {
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISCHR(st.st_mode) && IsTerminalDevice(st.st_rdev)) return "a terminal";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  return "not a file";
}

}  // namespace

HostEntry InspectHost(const std::string& host) {
  HostEntry e;
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) {
    // errno is read straight after the failed stat. For other failures too the entry goes back
    // with its defaults, so exists is false and the rest means nothing.
    e.loops = errno == ELOOP;
    return e;
  }
  e.exists = true;
  e.is_directory = S_ISDIR(st.st_mode);
  e.is_char_device = S_ISCHR(st.st_mode);
  e.is_regular = S_ISREG(st.st_mode);
  if (!e.is_regular && !e.is_directory) e.other_kind = OtherKind(st);
  e.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  e.readable = access(host.c_str(), R_OK) == 0;
  e.writable = access(host.c_str(), W_OK) == 0;
  e.executable = access(host.c_str(), X_OK) == 0;
  return e;
}

ProgramFormat ReadProgramFormat(const std::string& host) {
  // OpenRegularFile refuses FIFOs and devices, so the read below cannot wait on one.
  int fd = OpenRegularFile(host, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ProgramFormat::kUnreadable;
  std::array<unsigned char, 4> head{};
  ssize_t got = read(fd, head.data(), head.size());
  close(fd);
  if (got < 0) return ProgramFormat::kUnreadable;
  if (got == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
    return ProgramFormat::kHostBinary;
  // Two bytes are enough for this mark and the next, so a two-byte file can still match. An empty
  // or one-byte file falls through to kOther.
  if (got >= 2 && head[0] == '#' && head[1] == '!') return ProgramFormat::kScript;
  if (got >= 2 && ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M')))
    return ProgramFormat::kDosExe;
  return ProgramFormat::kOther;
}

DescriptorInfo InspectDescriptor(int fd) {
  DescriptorInfo info;
  struct stat st {};
  // A negative or closed descriptor returns with open false and kind empty.
  if (fd < 0 || fcntl(fd, F_GETFD) < 0 || fstat(fd, &st) != 0) return info;
  info.open = true;
  if (S_ISSOCK(st.st_mode)) {
    info.kind = "a socket";
  } else if (isatty(fd)) {
    info.kind = "a terminal";
  } else if (S_ISFIFO(st.st_mode)) {
    info.kind = "a pipe";
  } else if (S_ISREG(st.st_mode)) {
    info.kind = "a file";
  } else {
    // Whatever is left ends here; a terminal is a character device as well, which is why isatty is
    // asked earlier.
    info.kind = "a device";
  }
  return info;
}

bool StandardOutputIsTerminal() {
  return isatty(STDOUT_FILENO) != 0;
}

bool HostPathIsTerminal(const std::string& host) {
  struct stat st {};
  // Filters by type before the open, so a FIFO or a regular file is never opened.
  if (stat(host.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  // O_NONBLOCK keeps the open of a serial line from waiting for a carrier.
  int fd = open(host.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool tty = isatty(fd) != 0;
  close(fd);
  return tty;
}

std::string WorkingDirectory() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string(".");
}

// The names are deliberately left unsorted, as their order is part of the result. An empty
// directory gives an empty list, not nullopt.
std::optional<std::vector<std::string>> DirectoryNamesInOrder(const std::string& host) {
  DIR* dir = opendir(host.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(dir);
  return names;
}

std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The bound includes dirs.size() so that an empty last entry counts. With "/bin:" the first pass
  // tries /bin, the second starts at 5, finds an empty entry and tries the working directory, and
  // start becomes 6.
  while (start <= dirs.size()) {
    std::size_t colon = dirs.find(':', start);
    if (colon == std::string::npos) colon = dirs.size();
    std::string dir = dirs.substr(start, colon - start);
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = colon + 1;
  }
  // Nothing matched. Matches contain a '/', so a result without one tells the caller that the
  // search failed.
  return name;
}

}  // namespace tarvik
