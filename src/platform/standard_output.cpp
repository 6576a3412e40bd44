#include "platform/standard_output.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/dos_error.h"

namespace tarvik {
namespace {

class StandardOutput : public EchoStream {
 public:
  int Open() override { return fcntl(1, F_GETFL) < 0 ? kDosInvalidHandle : kDosOk; }

  // Bytes go out unchanged, escape sequences included, each when it is sent.
  int Write(uint8_t ch) override {
    for (;;) {
      ssize_t n = write(1, &ch, 1);
      if (n == 1) return kDosOk;
      if (n < 0 && errno == EINTR) continue;
      return kDosWriteFault;
    }
  }

  // The descriptor is the process's own and stays open for the console's plain lines.
  int Close() override { return kDosOk; }
};

}  // namespace

EchoStream& StandardOutputEcho() {
  static StandardOutput out;
  return out;
}

}  // namespace tarvik
