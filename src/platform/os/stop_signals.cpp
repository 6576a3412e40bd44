#include "platform/os/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace tarvik {

namespace {

volatile sig_atomic_t g_stop = 0;

void OnStop(int) {
  g_stop = 1;
}

}  // namespace

void InstallStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: a wait in progress returns at once
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
}

bool StopRequested() {
  return g_stop != 0;
}

}  // namespace tarvik
