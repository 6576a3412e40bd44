/*
 * Both waits build a poll list and share one ppoll call, so a run signal can cut either short;
 * false covers timeout, signal and failure alike.
 */
#include "platform/os/wait.h"

#include <poll.h>
#include <signal.h>

#include <vector>

#include "platform/os/run_signal_set.h"

namespace tarvik {

namespace {

bool Wait(std::vector<pollfd>& fds, int timeout_ms) {
  // The run signals are blocked everywhere else; here they may arrive and end the wait.
  sigset_t mask;
  // With a null new set this only reads the current mask; ppoll swaps in the edited copy and
  // restores the old one atomically.
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  for (int signo : kRunSignals) sigdelset(&mask, signo);
  timespec timeout{};
  timespec* limit = nullptr;
  // A negative timeout leaves the limit null and waits indefinitely; 1500 ms becomes 1 s and
  // 500,000,000 ns.
  if (timeout_ms >= 0) {
    timeout.tv_sec = timeout_ms / 1000;
    timeout.tv_nsec = static_cast<long>(timeout_ms % 1000) * 1000000L;
    limit = &timeout;
  }
  return ppoll(fds.data(), fds.size(), limit, &mask) > 0;
}

}  // namespace

bool WaitForInput(std::span<const int> handles, int timeout_ms) {
  std::vector<pollfd> fds;
  for (int h : handles) {
    if (h >= 0) fds.push_back(pollfd{h, POLLIN, 0});
  }
  return Wait(fds, timeout_ms);
}

bool WaitForOutput(int handle, int timeout_ms) {
  std::vector<pollfd> fds;
  if (handle >= 0) fds.push_back(pollfd{handle, POLLOUT, 0});
  return Wait(fds, timeout_ms);
}

}  // namespace tarvik
