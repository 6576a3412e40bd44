// Host paths below the DOS namespace: what a failed open or start needs to tell a missing
// file (its directory exists) from a missing path.
#pragma once

#include <string>

namespace tarvik {

// The directory part of a host path: "." for a bare name, "/" for a name at the root.
std::string HostParentOf(const std::string& host);

bool HostDirectoryExists(const std::string& host);

// The path with every link and "." or ".." resolved; empty when it does not exist (errno then
// says why).
std::string RealHostPath(const std::string& host);

}  // namespace tarvik
