// The DOS file namespace on Linux. Every path the program reads from the board's files or
// builds itself is a DOS path; this layer finds the host file it names:
//  - "X:" maps to the host directory in the environment variable TARVIK_DRIVE_X;
//    an unmapped drive names nothing;
//  - '\' and '/' both separate components; a path without a drive is relative to the working
//    directory, one beginning with '\' to the root of the drive that holds the working
//    directory (the working directory when no mapped drive does), one beginning with '/' is a
//    host path;
//  - on a drive (or rooted on the current one) a ".." never climbs above the drive's root;
//  - each component matches an existing entry case-insensitively (ASCII letters only), and is
//    used as written when none matches, so new files get the name the program gives them;
//    a directory searched by letter case often enough is kept current
//    (platform/directory_cache.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/directory_cache.h"

namespace tarvik {

struct ResolvedPath {
  std::string host;             // host path to use
  bool drive_unmapped = false;  // the drive letter has no mapping: nothing exists there
  // The last component was found as it was looked up, and it is no symbolic link.
  bool leaf_seen_plain = false;
};

// `leaf_cases` says how the last component is looked for in other letter cases; the
// directories on the way are always matched in any.
ResolvedPath ResolveDosPath(std::string_view dos_path, LetterCases leaf_cases = LetterCases::kAny);

// For a file that only this run touches while it is in use, and that may not exist yet: the
// host path it resolves to now (a host path, which names the same file again without a
// search), or the DOS path itself where that cannot be given. Such a file is the run's own
// scratch copy, which runs name as written: an existing one is looked for as written, in
// capitals and in small letters only. A directory of many thousand files is not read through
// for the name in some other mix of letter cases, which would cost more than the whole copy,
// and a file of such a name, which no run made, is left alone.
std::string ResolvedForReuse(std::string_view dos_path);

// Case-insensitive comparison of one name as the namespace does it: ASCII letters fold,
// bytes from 128 up compare as they are.
bool DosNamesEqual(std::string_view a, std::string_view b);

}  // namespace tarvik
