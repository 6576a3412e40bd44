// The figures of `make bench`: each door measurement beside its floor, taken in the same
// round, rounds interleaved, medians printed.
#pragma once

#include <set>
#include <string>

#include "bench_board.h"

namespace tarvik::bench {

// Runs every figure `sizes.rounds` times and prints one line per figure. `bench` is this
// program's own path, for its floor programs; `only`, when not empty, names the groups of
// figures to run ("listings", "files", "start", "line"). Returns an exit code.
int RunFigures(const BenchSizes& sizes, const std::string& bench,
               const std::set<std::string>& only);

}  // namespace tarvik::bench
