// One directory mounted twice through bindfs (FUSE), standing in for one share that two
// machines mount: neither mount gets the kernel's change notices for what is done through
// the other or on the disk below, and each keeps an attribute cache of its own, as a network
// client does. Locks do not reach from one mount to the other (bindfs forwards none here), so
// nodes that are to take turns must use one mount.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tarvik::test {

class TwoMounts {
 public:
  explicit TwoMounts(const std::string& disk);
  ~TwoMounts();
  TwoMounts(const TwoMounts&) = delete;
  TwoMounts& operator=(const TwoMounts&) = delete;

  // Empty when both mounts are up, else why they are not (for the test's skip message).
  const std::string& unavailable() const { return unavailable_; }
  std::string a() const { return points_ / "a"; }
  std::string b() const { return points_ / "b"; }

 private:
  TempDir points_;
  std::vector<std::string> mounted_;
  std::string unavailable_;
};

}  // namespace tarvik::test
