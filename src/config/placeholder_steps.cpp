// PLACEHOLDER: these configuration steps wait for the shared text routines; they let the run
// go on meanwhile.
#include "config/config_steps.h"

namespace tarvik {

void ReadTarvikConfig() {}
void ReadConfig() {}
std::string ReadLimits(std::string_view allowance) {
  return std::string(allowance);
}

}  // namespace tarvik
