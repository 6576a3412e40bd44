// A small tmpfs mounted over a directory for the life of the object, its contents kept: a disk
// that really fills up. Mounting needs root; without it nothing is mounted.
#pragma once

#include <filesystem>
#include <string>

namespace tarvik::test {

class TmpfsOver {
 public:
  explicit TmpfsOver(const std::filesystem::path& dir, const std::string& size = "4m");
  ~TmpfsOver();
  TmpfsOver(const TmpfsOver&) = delete;
  TmpfsOver& operator=(const TmpfsOver&) = delete;
  bool mounted() const { return mounted_; }
  // Fills the file system up to `free_blocks` blocks left; returns the filler's path.
  std::filesystem::path LeaveFree(unsigned long free_blocks) const;

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
};

}  // namespace tarvik::test
