// The floors: small programs that do what a figure's door run must do at the least, with
// plain system calls and no bookkeeping rules, to give each door figure a measure of the
// machine's own cost on the same run.
#pragma once

#include <cstddef>
#include <string>

namespace tarvik::bench {

// Does the file work of a work list (see BenchBoard::WorkList) in this process, with plain
// system calls: "append PATH N" and the N bytes after it add them to the file, and
// "rewrite DIR" reads DIR's FILES.BBS once and writes it to Files.New, a block at a time,
// flushes it, renames it over FILES.BBS and flushes the directory, as the door must to lose
// nothing;
// "replace FILE" does the same for one file (the caller record).
// False when a step failed (it is named on standard error).
bool RunFileWork(const std::string& work);

// Reads `bytes` from the line on descriptor `fd` in blocks, as a caller's flood must be read.
int RunReadFloor(int fd, std::size_t bytes);

// Sends back every byte that arrives on descriptor `fd` until the line ends.
int RunEchoFloor(int fd);

}  // namespace tarvik::bench
