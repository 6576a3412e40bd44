// The parts of ZMODEM uploads that a lost line or a stop cut off, kept for the caller who sent
// them so that the next upload of the same name with crash recovery goes on from there. They
// lie in a folder of the upload directory's holding folder (.tarvik-held), one per caller,
// which no listing, download or other caller's session ever reaches. The caller is known by
// the name in the caller record, which is the caller's own text: the folder's name is its
// bytes in hexadecimal, so it never steers a path and no two names share a folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::zmodem {

struct HoldLimits {
  std::chrono::seconds age{std::chrono::hours(24 * 7)};  // a part older than this goes
  uint64_t total_bytes = 100ull * 1000 * 1000;           // all callers' parts together
};

// The folder name for a caller's name; empty for an empty name (nothing is kept then).
std::string HoldFolderName(std::string_view caller_name);

class HeldParts {
 public:
  // An empty `upload_host` or `caller_name`: nothing is held.
  HeldParts(std::string upload_host, std::string_view caller_name, HoldLimits limits);

  bool enabled() const { return !folder_.empty(); }
  // True when the caller has a part held.
  bool HasParts() const;

  // Removes every caller's parts that are older than the limit, then the oldest until all
  // fit the total; the removed parts' names.
  std::vector<std::string> Tidy() const;

  // Moves the caller's part of `name` (a plain name) into `dir` when it is shorter than the
  // sender's file of `size` bytes (rz would start a longer part over without cutting it);
  // true when it did.
  bool Lend(const std::string& name, uint64_t size, const std::string& dir) const;

  // Keeps the cut-off file `host` as the caller's part of `name`, replacing an older part;
  // false when it cannot be kept (and it is removed).
  bool Keep(const std::string& host, const std::string& name) const;

 private:
  std::string root_;    // the holding folder
  std::string folder_;  // this caller's; empty: none
  HoldLimits limits_;
};

}  // namespace tarvik::zmodem
