// PLACEHOLDER: the transfer launch is built by a later change.
#include "transfer/run_bimodem.h"

namespace tarvik {

void RunBimodem() {}

}  // namespace tarvik
