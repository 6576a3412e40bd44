// PLACEHOLDER: the configuration steps are built by a later change; these let the run go on.
#include "config/config_steps.h"

namespace tarvik {

void ReadTarvikConfig() {}
void ReadConfig() {}
void WritePathList() {}
std::string ReadDorInfo() { return {}; }
std::string ReadLimits(std::string_view allowance) { return std::string(allowance); }
void UpdateUser() {}

}  // namespace tarvik
