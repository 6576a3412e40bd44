// The start-up floor: a program that does nothing but note the moment it began on the
// monotonic clock every process shares, in the file TARVIK_SIM_STARTED names. It is linked
// statically, so its own start costs the least a program's start can.
//
// With --launch PROGRAM ARGS... it is instead the least a door can be: a program that only
// starts another and waits for it, so that the door's start-up can also be set against the
// two process starts any door's holds. It starts that program with a posix_spawn of its own,
// not through the tools' helper (common/start_program.h): a floor holds nothing but what the
// start it stands for needs.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc > 2 && strcmp(argv[1], "--launch") == 0) {
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) return 127;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  }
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
