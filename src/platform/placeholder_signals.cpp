// PLACEHOLDER: plain versions until the console's signal handling is built.
#include <poll.h>

#include <vector>

#include "platform/signals.h"
#include "platform/wait.h"

namespace tarvik {

void InstallRunSignals() {}
void DeliverPendingSignals() {}
bool TakeInterrupt() { return false; }
int TerminationSignal() { return 0; }
void DiscardInterrupts() {}

bool WaitForInput(std::span<const int> handles, int timeout_ms) {
  std::vector<pollfd> fds;
  for (int h : handles) {
    if (h >= 0) fds.push_back(pollfd{h, POLLIN, 0});
  }
  return poll(fds.data(), fds.size(), timeout_ms) > 0;
}

}  // namespace tarvik
