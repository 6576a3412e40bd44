// The start-up floor: a program that does nothing but note the moment it began on the
// monotonic clock every process shares, in the file TARVIK_SIM_STARTED names. It is linked
// statically, so its own start costs the least a program's start can.
#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

int main() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* path = getenv("TARVIK_SIM_STARTED");
  if (path == nullptr) return 0;
  char text[32];
  int n = std::snprintf(text, sizeof text, "%lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 1;
  bool ok = write(fd, text, static_cast<std::size_t>(n)) == n;
  return close(fd) == 0 && ok ? 0 : 1;
}
