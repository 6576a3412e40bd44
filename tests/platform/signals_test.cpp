// The run's signals and the wait that lets them in. Each case runs in a child process of its own, since
// signal state belongs to the whole process.
#include "platform/os/signals.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/os/wait.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;

[[noreturn]] void ExitWith(bool ok) {
  _exit(ok ? 0 : 1);
}

TEST(RunSignals, InterruptIsHeldUntilTakenAndCountedOnce) {
  EXPECT_EXIT(
      {
        InstallRunSignals();
        raise(SIGINT);  // blocked: the process goes on
        bool first = TakeInterrupt();
        bool second = TakeInterrupt();
        ExitWith(first && !second);
      },
      testing::ExitedWithCode(0), "");
}

TEST(RunSignals, DiscardForgetsAnInterruptThatArrivedMeanwhile) {
  EXPECT_EXIT(
      {
        InstallRunSignals();
        raise(SIGINT);
        DiscardInterrupts();
        ExitWith(!TakeInterrupt());
      },
      testing::ExitedWithCode(0), "");
}

TEST(RunSignals, TerminationIsReportedThenDiesOfTheSignal) {
  EXPECT_EXIT(
      {
        InstallRunSignals();
        raise(SIGTERM);
        if (TerminationSignal() != SIGTERM) _exit(1);
        EndByTerminationSignal();
        _exit(2);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EXIT(
      {
        InstallRunSignals();
        EndByTerminationSignal();  // nothing asked it to end
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(RunSignals, BrokenPipeAndOversizedFileDoNotKill) {
  EXPECT_EXIT(
      {
        InstallRunSignals();
        raise(SIGPIPE);
        raise(SIGXFSZ);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

void WaitScenarios() {
  InstallRunSignals();
  int p[2];
  if (pipe(p) != 0) _exit(3);
  int handles[] = {-1, p[0]};
  auto start = std::chrono::steady_clock::now();
  bool timed_out = !WaitForInput(handles, 100);
  bool waited = std::chrono::steady_clock::now() - start >= 100ms;
  if (write(p[1], "x", 1) != 1) _exit(3);
  bool ready = WaitForInput(handles, 5000);
  char c;
  if (read(p[0], &c, 1) != 1) _exit(3);
  // A signal ends the wait early and is seen at once.
  std::thread t([] {
    std::this_thread::sleep_for(50ms);
    kill(getpid(), SIGINT);
  });
  start = std::chrono::steady_clock::now();
  bool woke = !WaitForInput(handles, 5000);
  bool early = std::chrono::steady_clock::now() - start < 2s;
  t.join();
  ExitWith(timed_out && waited && ready && woke && early && TakeInterrupt());
}

TEST(WaitForInput, ReadyDescriptorTimeoutAndSignal) {
  EXPECT_EXIT(WaitScenarios(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarvik
