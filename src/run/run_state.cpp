/*
 * Holds the single definitions of the globals that every step shares.
 */
#include "run/run_state.h"

namespace tarvik {

RunState g_run;
std::vector<std::string> g_params;

}  // namespace tarvik
