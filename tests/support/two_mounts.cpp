/*
 * Mounts one directory at two points below a temporary directory and records why when that cannot
 * be done, so that a test can skip. The destructor unmounts in its body, before the member points_
 * is destroyed, because removing that directory through a live mount would delete the files of the
 * disk below.
 */
#include "support/two_mounts.h"

#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <filesystem>

#include "support/run_process.h"

namespace tarvik::test {
namespace {

constexpr long kFuseMagic = 0x65735546;

bool IsFuseMount(const std::string& dir) {
  struct statfs fs {};
  return statfs(dir.c_str(), &fs) == 0 && fs.f_type == kFuseMagic;
}

std::string FirstProgram(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/"}) {
      std::string path = dir + name;
      if (access(path.c_str(), X_OK) == 0) return path;
    }
  }
  return {};
}

}  // namespace

TwoMounts::TwoMounts(const std::string& disk) {
  std::string bindfs = FirstProgram({"bindfs"});
  // Opened only as a probe, since the device can exist and still refuse this user.
  int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fuse >= 0) close(fuse);
  if (bindfs.empty()) {
    unavailable_ = "bindfs is not installed (apt-get install bindfs)";
  } else if (fuse < 0) {
    unavailable_ = "FUSE is not available here (/dev/fuse cannot be opened)";
  }
  for (const std::string& point : {a(), b()}) {
    if (!unavailable_.empty()) return;
    std::filesystem::create_directories(point);
    std::vector<std::string> argv{bindfs};
    if (geteuid() != 0) argv.push_back("--no-allow-other");
    argv.insert(argv.end(), {disk, point});
    ProcessResult r = RunProcess(argv);
    // The file system type is checked as well as the exit code, as a bare directory would look
    // usable to the tests.
    if (r.exit_code != 0 || !IsFuseMount(point)) {
      unavailable_ = "bindfs could not mount " + point + ": " + r.output;
    } else {
      mounted_.push_back(point);
    }
  }
}

TwoMounts::~TwoMounts() {
  std::string unmount = FirstProgram({"fusermount3", "fusermount"});
  // Only points that came up are listed, so if b fails, a is still unmounted.
  for (const std::string& point : mounted_) {
    if (!unmount.empty() && RunProcess({unmount, "-u", point}).exit_code == 0) continue;
    RunProcess({FirstProgram({"umount"}), point});
  }
}

}  // namespace tarvik::test
