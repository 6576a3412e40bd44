/*
 * Copies the directory aside, mounts over it and copies the contents back, because a mount hides
 * what lies beneath. Unmounting uncovers the original files, so changes made on the tmpfs are
 * lost.
 */
#include "support/tmpfs_over.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include "support/temp_dir.h"

namespace tarvik::test {

namespace fs = std::filesystem;

TmpfsOver::TmpfsOver(const fs::path& dir, const std::string& size) : dir_(dir) {
  fs::path saved = dir.string() + ".saved";
  fs::copy(dir, saved, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  mounted_ = mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  if (mounted_) {
    fs::copy(saved, dir, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  fs::remove_all(saved);
}

TmpfsOver::~TmpfsOver() {
  // Detaching succeeds even while a process still has files open there.
  if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
}

fs::path TmpfsOver::LeaveFree(unsigned long free_blocks) const {
  fs::path filler = dir_ / "FILLER";
  struct statvfs st {};
  statvfs(dir_.c_str(), &st);
  unsigned long long room = static_cast<unsigned long long>(st.f_bavail) * st.f_bsize;
  unsigned long long keep = static_cast<unsigned long long>(free_blocks) * st.f_bsize;
  // With 4096-byte blocks, 100 available and 3 to keep, the filler gets 97 blocks, 397312 bytes.
  // With too little room it is empty.
  WriteHostFile(filler.string(), std::string(room > keep ? room - keep : 0, 'f'));
  return filler;
}

}  // namespace tarvik::test
