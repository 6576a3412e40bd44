#include "platform/os/signals.h"

#include <signal.h>

#include "platform/os/run_signal_set.h"

namespace tarvik {
namespace {

volatile sig_atomic_t g_interrupts = 0;
volatile sig_atomic_t g_termination = 0;
int g_deferred = 0;

void OnInterrupt(int) {
  g_interrupts = g_interrupts + 1;
}

void OnTermination(int signo) {
  if (g_termination == 0) g_termination = signo;
}

sigset_t RunSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signo : kRunSignals) sigaddset(&set, signo);
  return set;
}

void Handle(int signo, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(signo, &sa, nullptr);
}

bool AnyRunSignalPending() {
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0) return false;
  for (int signo : kRunSignals) {
    if (sigismember(&pending, signo) == 1) return true;
  }
  return false;
}

}  // namespace

void InstallRunSignals() {
  sigset_t set = RunSignalSet();
  sigprocmask(SIG_BLOCK, &set, nullptr);
  Handle(SIGINT, OnInterrupt);
  Handle(SIGTERM, OnTermination);
  Handle(SIGHUP, OnTermination);
  // A write to a closed line is a lost carrier, and a file over its size limit is a failed
  // write (101): neither may kill the run before its books are closed.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void DeliverPendingSignals() {
  if (!AnyRunSignalPending()) return;
  sigset_t set = RunSignalSet();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

bool TakeInterrupt() {
  DeliverPendingSignals();
  if (g_interrupts <= 0) return false;
  g_interrupts = g_interrupts - 1;
  return true;
}

int TerminationSignal() {
  DeliverPendingSignals();
  return g_termination;
}

void DiscardInterrupts() {
  // Ignoring a blocked signal throws away the pending one; the handler then comes back.
  struct sigaction old {};
  sigaction(SIGINT, nullptr, &old);
  signal(SIGINT, SIG_IGN);
  sigaction(SIGINT, &old, nullptr);
  g_interrupts = 0;
}

void DeferTermination() {
  if (g_deferred == 0) g_deferred = g_termination;
  g_termination = 0;
}

int DeferredTermination() {
  return g_deferred;
}

void EndByTerminationSignal() {
  // One that came while nothing looked, e.g. as a child program ended, is not lost.
  DeliverPendingSignals();
  int signo = g_termination != 0 ? g_termination : g_deferred;
  if (signo == 0) return;
  signal(signo, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signo);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signo);
}

}  // namespace tarvik
