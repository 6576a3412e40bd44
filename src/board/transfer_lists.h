// What one run transferred: the received files (uploads) and the sent files (downloads),
// in the order of the transfer log, at most 60 of each.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "util/text.h"

namespace tarvik {

inline constexpr int kMaxListEntries = 60;

struct DownloadEntry {
  Text<40> Date;  // "dd-nnn-yy"
  Text<40> Time;  // "hh:mm:ss"
  Text<79> Path;  // every component in 8.3 form, upper case
  // The path names a place on the board. One that does not (a ".." in it, a host path, a
  // link that leads elsewhere) is booked as a file that does not exist.
  bool OnBoard = true;
  // The host path the name was judged by when it came from the transfer log, so that its file
  // is looked up where it was judged to be; empty: found from Path.
  std::string Host;
};

struct UploadEntry : DownloadEntry {
  Text<255> Description;  // trimmed, at most 45 characters, may be empty
  // Found on disk and credited to the caller: from then on the upload must end up listed,
  // however the run ends.
  bool Credited = false;
  // Its line goes to the private listing (the description's prefix is already taken off).
  bool Private = false;
  // Its listing line is in the file, so neither the description prompt (for no answer) nor
  // the run's end adds another.
  bool Listed = false;
};

// Lists are numbered from 1 as the board's tools number them; index 0 is entry 1.
using UploadList = std::array<UploadEntry, kMaxListEntries>;
using DownloadList = std::array<DownloadEntry, kMaxListEntries>;

}  // namespace tarvik
