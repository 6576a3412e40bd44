// The floors: small programs that do what a figure's door run must do at the least, with
// plain system calls and no bookkeeping rules, to give each door figure a measure of the
// machine's own cost on the same run.
#pragma once

#include <cstddef>
#include <string>

namespace tarvik::bench {

// Does the file work of a work list (see BenchBoard::WriteWorkList) in the working
// directory; with `sync`, each copied listing and its directory are flushed to disk, as the
// door flushes them. Returns an exit code.
int RunFileFloor(const std::string& work_list, bool sync);

// Reads `bytes` from the line on descriptor `fd` in blocks, as a caller's flood must be read.
int RunReadFloor(int fd, std::size_t bytes);

// Sends back every byte that arrives on descriptor `fd` until the line ends.
int RunEchoFloor(int fd);

}  // namespace tarvik::bench
