// tarvik-bench: the door's costs against the machine's own floors (`make bench`).
//   tarvik-bench [--rounds N] [--flood-mb N] [--transfer-mb N]
//                [--only listings,files,start,line,zmodem,dosbox] [--smoke]
//                                            runs every figure and prints one line each
//                                            (a flood or transfer of 0 MB is left out)
//   tarvik-bench floor-read FD BYTES         the flood floor: reads BYTES from FD
//   tarvik-bench floor-echo FD               the echo floor: sends back what FD brings
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "figures.h"
#include "floor.h"

namespace {

std::string OwnPath(const char* argv0) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string(argv0);
}

int Usage() {
  std::fputs(
      "usage: tarvik-bench [--rounds N] [--flood-mb N] [--transfer-mb N]\n"
      "                    [--only listings,files,start,line,zmodem,dosbox] [--smoke]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvik::bench;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "floor-read") {
    return RunReadFloor(std::atoi(args[1].c_str()), std::strtoull(args[2].c_str(), nullptr, 10));
  }
  if (args.size() == 2 && args[0] == "floor-echo") return RunEchoFloor(std::atoi(args[1].c_str()));
  BenchSizes sizes;
  std::optional<int> rounds, flood_mb, transfer_mb;
  std::set<std::string> only;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--smoke") {
      sizes = BenchSizes::Smoke();
    } else if (args[i] == "--rounds" && i + 1 < args.size()) {
      rounds = std::atoi(args[++i].c_str());
    } else if (args[i] == "--only" && i + 1 < args.size()) {
      std::string list = args[++i];
      for (std::size_t at = 0; at <= list.size();) {
        std::size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) only.insert(list.substr(at, comma - at));
        at = comma + 1;
      }
    } else if (args[i] == "--flood-mb" && i + 1 < args.size()) {
      flood_mb = std::atoi(args[++i].c_str());
    } else if (args[i] == "--transfer-mb" && i + 1 < args.size()) {
      transfer_mb = std::atoi(args[++i].c_str());
    } else {
      return Usage();
    }
  }
  if (rounds && *rounds > 0) sizes.rounds = *rounds;
  if (flood_mb && *flood_mb >= 0) sizes.flood_bytes = static_cast<std::size_t>(*flood_mb) << 20;
  if (transfer_mb && *transfer_mb >= 0) {
    sizes.transfer_bytes = static_cast<std::size_t>(*transfer_mb) << 20;
  }
  try {
    return RunFigures(sizes, OwnPath(argv[0]), only);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarvik-bench: %s\n", e.what());
    return 1;
  }
}
