#include "platform/host/share_mount.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace tarvik {
namespace {

// Mount points in the table have spaces, tabs, newlines and backslashes as octal escapes.
std::string Unescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      int v = 0;
      bool octal = true;
      for (std::size_t k = 1; k <= 3; ++k) {
        char c = field[i + k];
        octal = octal && c >= '0' && c <= '7';
        v = v * 8 + (c - '0');
      }
      if (octal) {
        out.push_back(static_cast<char>(v));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

// The pieces of `text` between the separators, empty ones left out.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.find(separator, at), text.size());
    if (end > at) pieces.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return pieces;
}

// Whether `dir` is `path` or one of the directories above it.
bool Contains(std::string_view dir, std::string_view path) {
  if (dir == "/") return true;
  return path.starts_with(dir) && (path.size() == dir.size() || path[dir.size()] == '/');
}

bool HasOption(std::string_view options, std::string_view option) {
  std::vector<std::string_view> all = Split(options, ',');
  return std::find(all.begin(), all.end(), option) != all.end();
}

// "5.10.0-23-amd64" is before 5.5 when its first two numbers are.
bool ReleaseBefore(std::string_view release, int major, int minor) {
  int have[2] = {0, 0};
  std::size_t at = 0;
  for (int& part : have) {
    while (at < release.size() && release[at] >= '0' && release[at] <= '9') {
      part = part * 10 + (release[at++] - '0');
    }
    if (at < release.size() && release[at] == '.') ++at;
  }
  return have[0] != major ? have[0] < major : have[1] < minor;
}

}  // namespace

std::optional<MountEntry> FindMount(std::string_view mountinfo, std::string_view real_path) {
  std::optional<MountEntry> best;
  for (std::string_view line : Split(mountinfo, '\n')) {
    std::vector<std::string_view> f = Split(line, ' ');
    // id, parent, major:minor, root, mount point, options, optional fields..., "-", type,
    // source, the file system's options.
    if (f.size() < 7) continue;
    std::size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (dash + 1 >= f.size()) continue;
    std::string point = Unescaped(f[4]);
    if (!Contains(point, real_path)) continue;
    if (best && point.size() < best->point.size()) continue;
    std::string options(f[5]);
    if (dash + 3 < f.size()) options.append(",").append(f[dash + 3]);
    best = MountEntry{point, std::string(f[dash + 1]), options};
  }
  return best;
}

std::optional<MountEntry> MountOf(const std::string& host) {
  std::string table;
  int fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buf[4096];
  for (ssize_t got; (got = read(fd, buf, sizeof buf)) > 0;) {
    table.append(buf, static_cast<std::size_t>(got));
  }
  close(fd);
  return FindMount(table, host);
}

LockScope JudgeLockReach(const MountEntry& mount, std::string_view kernel) {
  const std::string& t = mount.type;
  auto kept = [&](std::initializer_list<const char*> options) -> std::optional<LockScope> {
    for (const char* option : options) {
      if (HasOption(mount.options, option)) return LockScope{LockReach::kKeptHere, option};
    }
    return std::nullopt;
  };
  if (t == "nfs" || t == "nfs4") {
    return kept({"local_lock=flock", "local_lock=all", "nolock"})
        .value_or(LockScope{LockReach::kEveryMachine, ""});
  }
  if (t == "cifs" || t == "smb3") {
    if (auto here = kept({"nobrl", "nolock"})) return *here;
    // Before 5.5 the SMB client kept flock locks on its own machine.
    if (ReleaseBefore(kernel, 5, 5)) {
      return {LockReach::kThisMachineOnly, "SMB before Linux 5.5"};
    }
    return {LockReach::kEveryMachine, ""};
  }
  // Their clients keep flock locks to themselves, unless a FUSE server passes them on.
  if (t == "fuse" || t.starts_with("fuse.") || t == "9p") return {LockReach::kThisMachineOnly, ""};
  return {LockReach::kLocal, ""};
}

std::string KernelRelease() {
  struct utsname u {};
  return uname(&u) == 0 ? std::string(u.release) : std::string();
}

}  // namespace tarvik
