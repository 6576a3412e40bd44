// What the DOS namespace has seen of the host's directories, so that a run reads each
// directory once instead of once per path through it. A directory's entries are kept as
// first read and then brought up to date from the kernel's change notices for it, which
// report every entry created, deleted or renamed there (by this program or by any other
// node), before the next look-up trusts them.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// The entry of host directory `dir` ("" for the working directory) that `name` stands for:
// an exact match first (asked of the file system directly), else the first entry that
// matches without regard to letter case, else the name as written.
std::string MatchDirectoryEntry(const std::string& dir, std::string_view name);

}  // namespace tarvik
