#include "platform/screen/console_target.h"

#include "platform/os/environment.h"

namespace tarvik {

std::unique_ptr<ConsoleDevice> OpenConsoleDevice() {
  std::optional<std::string> target = GetEnv("TARVIK_CONSOLE");
  switch (ConsoleTargetFor(target)) {
    case ConsoleTarget::kStandardOutput:
      return ConsoleDevice::ForStandardOutput();
    case ConsoleTarget::kNone:
      return ConsoleDevice::None();
    case ConsoleTarget::kPath:
      break;
  }
  if (auto device = ConsoleDevice::ForPath(*target)) return device;
  // A target that cannot be opened must not cost the operator the run's messages.
  return ConsoleDevice::ForStandardOutput();
}

}  // namespace tarvik
