// Starting real programs: the loader's error numbers, exit codes, deaths by signal, and what
// the child inherits.
#include "platform/process/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tarvik {
namespace {

using test::ReadHostFile;
using test::ScopedEnv;
using test::TempDir;

ChildEnd Shell(const std::string& script, std::span<const int> keep = {}) {
  return RunChild("/bin/sh", {"-c", script}, keep);
}

TEST(RunChild, StartFailuresGiveTheLoaderNumbers) {
  TempDir dir;
  dir.Write("plain.txt", "not a program");
  dir.Write("garbage.exe", std::string(64, '\x01'));
  chmod((dir / "garbage.exe").c_str(), 0755);
  struct Case {
    std::string path;
    int dos_error;
  } cases[] = {
      {dir / "missing.exe", 2},
      {dir / "nodir/prog.exe", 3},
      {dir / "plain.txt", 5},     // not executable
      {dir.str(), 5},             // a directory
      {dir / "garbage.exe", 11},  // executable, but no format the system runs
  };
  for (const Case& c : cases) {
    ChildEnd end = RunChild(c.path, {}, {});
    EXPECT_EQ(end.dos_error, c.dos_error) << c.path;
    EXPECT_FALSE(end.by_signal) << c.path;
  }
}

TEST(RunChild, ExitCodeIsItsLowEightBits) {
  for (auto [script, code] :
       {std::pair{"exit 0", 0}, {"exit 5", 5}, {"exit 255", 255}, {"exit 300", 44}}) {
    ChildEnd end = Shell(script);
    EXPECT_EQ(end.dos_error, 0) << script;
    EXPECT_FALSE(end.by_signal) << script;
    EXPECT_EQ(end.exit_code, code) << script;
  }
}

TEST(RunChild, DeathBySignalIsNotAnExitCode) {
  ChildEnd end = Shell("kill -TERM $$");
  EXPECT_EQ(end.dos_error, 0);
  EXPECT_TRUE(end.by_signal);
  EXPECT_EQ(end.signal, SIGTERM);
}

TEST(RunChild, ArgumentsPassAsTheyAreWithoutAShell) {
  TempDir dir;
  std::string out = dir / "args";
  ChildEnd end = RunChild(
      "/bin/sh", {"-c", "printf '%s\\n' \"$@\" > \"$0\"", out, "/\x10", "$HOME;x", "a*"}, {});
  ASSERT_EQ(end.exit_code, 0);
  EXPECT_EQ(ReadHostFile(out), "/\x10\n$HOME;x\na*\n");
}

// The child starts with no signal blocked or ignored, whatever the door had set.
TEST(RunChild, ChildStartsWithDefaultSignals) {
  sigset_t run, old;
  sigemptyset(&run);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&run, s);
  sigprocmask(SIG_BLOCK, &run, &old);
  auto old_pipe = signal(SIGPIPE, SIG_IGN);
  auto old_quit = signal(SIGQUIT, SIG_IGN);

  TempDir dir;
  std::string out = dir / "status";
  ChildEnd end = Shell("grep -E '^Sig(Blk|Ign)' /proc/self/status > " + out);

  signal(SIGQUIT, old_quit);
  signal(SIGPIPE, old_pipe);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  ASSERT_EQ(end.exit_code, 0);
  // Masks as hexadecimal; the C library's own real-time signals (from 32 up) are its business.
  std::string status = ReadHostFile(out);
  for (const char* field : {"SigBlk:\t", "SigIgn:\t"}) {
    std::size_t at = status.find(field);
    ASSERT_NE(at, std::string::npos) << status;
    uint64_t mask = std::stoull(status.substr(at + 8, 16), nullptr, 16);
    EXPECT_EQ(mask & 0x7FFFFFFFu, 0u) << status;
  }
}

TEST(RunChild, ChildKeepsOnlyTheCallersLine) {
  int line[2], other[2];
  ASSERT_EQ(pipe2(line, O_CLOEXEC), 0);  // close-on-exec as the door's own files are
  ASSERT_EQ(pipe(other), 0);             // left inheritable by mistake: must not leak
  std::string name = "TARVIK_FOSSIL_COM2";
  ScopedEnv env(name, "telnet:" + std::to_string(line[1]));
  std::vector<int> keep = CallerLineDescriptors();
  ASSERT_EQ(keep, std::vector<int>{line[1]});

  TempDir dir;
  std::string out = dir / "fds";
  ChildEnd end = Shell("ls /proc/self/fd > " + out, keep);
  for (int fd : {line[0], line[1], other[0], other[1]}) close(fd);
  ASSERT_EQ(end.exit_code, 0);
  std::string listed = ReadHostFile(out);
  std::set<std::string> fds;
  for (std::size_t i = 0, nl; (nl = listed.find('\n', i)) != std::string::npos; i = nl + 1) {
    fds.insert(listed.substr(i, nl - i));
  }
  // 0 to 2, the line, and the descriptor ls itself opens to read the directory.
  fds.erase("0");
  fds.erase("1");
  fds.erase("2");
  EXPECT_EQ(fds.erase(std::to_string(line[1])), 1u) << listed;
  EXPECT_LE(fds.size(), 1u) << listed;
  EXPECT_EQ(fds.count(std::to_string(other[0])) + fds.count(std::to_string(other[1])), 0u)
      << listed;
}

TEST(CallerLineDescriptors, PlainAndTelnetFormsOnly) {
  ScopedEnv c1("TARVIK_FOSSIL_COM1", "7");
  ScopedEnv c2("TARVIK_FOSSIL_COM2", "telnet:9");
  ScopedEnv c3("TARVIK_FOSSIL_COM3", "x9");
  ScopedEnv c4("TARVIK_FOSSIL_COM4", "");
  EXPECT_EQ(CallerLineDescriptors(), (std::vector<int>{7, 9}));
}

}  // namespace
}  // namespace tarvik
